/*
 * Advises the Linux kernel to use large pages for a memory range, and finds where the first one
 * could start. The block overload takes the usable size from malloc and hands over to the range
 * overload. On other systems the advice does nothing and FirstLargePage returns its argument.
 */
#include "LargePages.h"

#include <cstdint>

#if defined(__linux__)
#include <malloc.h>
#include <sys/mman.h>
#endif

namespace core {

void PreferLargePages(void* mallocBlock) noexcept
{
#if defined(__linux__) && defined(MADV_HUGEPAGE)
    if (mallocBlock)
        PreferLargePages(mallocBlock, malloc_usable_size(mallocBlock));
#else
    (void)mallocBlock;
#endif
}

void PreferLargePages([[maybe_unused]] void* from, [[maybe_unused]] std::size_t bytes) noexcept
{
#if defined(__linux__) && defined(MADV_HUGEPAGE)
    constexpr std::uintptr_t largePage = 2 * 1024 * 1024;
    constexpr std::uintptr_t page = 4096;
    // A range smaller than a large page cannot hold one.
    if (!from || bytes < largePage)
        return;
    const auto start = reinterpret_cast<std::uintptr_t>(from);
    // madvise needs a page-aligned start, so the range is widened: 0x200000 bytes at 0x1010 become
    // 0x1000 to 0x202000.
    const std::uintptr_t begin = start & ~(page - 1);
    const std::uintptr_t end = (start + bytes + page - 1) & ~(page - 1);
    ::madvise(reinterpret_cast<void*>(begin), end - begin, MADV_HUGEPAGE);
#endif
}

char* FirstLargePage(char* from, [[maybe_unused]] char* end) noexcept
{
#if defined(__linux__) && defined(MADV_HUGEPAGE)
    constexpr std::uintptr_t largePage = 2 * 1024 * 1024;
    const auto at = reinterpret_cast<std::uintptr_t>(from);
    // Rounds up to the next 2 MB boundary: 0x300000 becomes 0x400000, while 0x400000 stays.
    const std::uintptr_t aligned = (at + largePage - 1) & ~(largePage - 1);
    if (aligned <= reinterpret_cast<std::uintptr_t>(end))
        return from + (aligned - at);
#endif
    return from;
}

} // namespace core
