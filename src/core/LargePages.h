#pragma once

#include <cstddef>

namespace core {

// Asks the system to back a large block from malloc with large pages (2 MB instead of 4 KB
// on x86-64) before it is filled. Filling fresh memory costs a page fault for every page,
// and in a new process those faults, more than the work itself, are what reading a long
// quote list costs. The whole block malloc handed out is advised, slack included, so that
// the large pages at its end are covered too; pages already touched stay as they are.
// Where the system has no such pages, or none to spare, nothing changes.
void PreferLargePages(void* mallocBlock) noexcept;

// The same for a range inside a block, such as a list's storage.
void PreferLargePages(void* from, std::size_t bytes) noexcept;

// The same for the storage of a list just reserved to its full length.
template <class List>
void PreferLargePagesFor(List& list) noexcept
{
    PreferLargePages(static_cast<void*>(list.data()),
                     std::size_t(list.capacity()) * sizeof(*list.data()));
}

// The same, and the first `bytes` of the range (at most all of it) given memory at once, in
// one call, rather than one page fault at a time as they are filled: for a block that is about
// to be filled that far. In a virtual machine a fault costs microseconds, and a long list's
// slots take thousands of pages. Where the system cannot, the pages come as they are touched.
void PrefaultLargePages(void* from, std::size_t capacity, std::size_t bytes) noexcept;

// The same for a list just reserved, up to `bytes` of its storage.
template <class List>
void PrefaultLargePagesFor(List& list, std::size_t bytes) noexcept
{
    PrefaultLargePages(static_cast<void*>(list.data()),
                       std::size_t(list.capacity()) * sizeof(*list.data()), bytes);
}

// The first address in [from, end) where a large page can start, or `from` where the system
// has none: a block whose first page is already touched (a header, say) can still be filled
// on large pages from there on.
char* FirstLargePage(char* from, char* end) noexcept;

} // namespace core
