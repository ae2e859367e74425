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

// The first address in [from, end) where a large page can start, or `from` where the system
// has none: a block whose first page is already touched (a header, say) can still be filled
// on large pages from there on.
char* FirstLargePage(char* from, char* end) noexcept;

} // namespace core
