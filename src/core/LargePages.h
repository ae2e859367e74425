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

// The first address in [from, end) where a large page can start, or `from` where the system
// has none: a block whose first page is already touched (a header, say) can still be filled
// on large pages from there on.
char* FirstLargePage(char* from, char* end) noexcept;

} // namespace core
