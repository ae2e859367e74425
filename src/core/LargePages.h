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

} // namespace core
