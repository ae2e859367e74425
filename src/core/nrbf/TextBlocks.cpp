#include "nrbf/TextBlocks.h"

#include "LargePages.h"

#include <algorithm>
#include <new>
#include <utility>

namespace core::nrbf {

namespace {
using Block = QTypedArrayData<char16_t>;

// Large enough that the allocations stop showing and that the system can back a block with
// large pages (6 MB with malloc's header: the texts fill its last two large pages, see
// Room), small enough that a list whose texts are mostly gone does not hold much more than
// it needs.
constexpr qsizetype LargestBlockUnits = 3 * 1024 * 1024 - 2048;
constexpr qsizetype SmallestBlockUnits = 256;
} // namespace

TextBlocks::TextBlocks(qsizetype expectedUnits)
    : m_blockUnits(std::clamp(expectedUnits, SmallestBlockUnits, LargestBlockUnits))
{
}

TextBlocks::TextBlocks(TextBlocks&& other) noexcept
    : m_blockUnits(other.m_blockUnits)
    , m_blocks(std::move(other.m_blocks))
    , m_next(std::exchange(other.m_next, nullptr))
    , m_end(std::exchange(other.m_end, nullptr))
{
    other.m_blocks.clear();
}

TextBlocks& TextBlocks::operator=(TextBlocks&& other) noexcept
{
    if (this != &other) {
        release();
        m_blockUnits = other.m_blockUnits;
        m_blocks = std::move(other.m_blocks);
        other.m_blocks.clear();
        m_next = std::exchange(other.m_next, nullptr);
        m_end = std::exchange(other.m_end, nullptr);
    }
    return *this;
}

TextBlocks::~TextBlocks()
{
    release();
}

void TextBlocks::release() noexcept
{
    // The strings made from the blocks hold references of their own.
    for (QArrayData* block : m_blocks) {
        if (block && !block->deref())
            Block::deallocate(block);
    }
    m_blocks.clear();
}

char16_t* TextBlocks::newBlock(qsizetype needed)
{
    m_blocks.push_back(nullptr); // first, so that a failure below leaks nothing
    const auto [block, data] = Block::allocate(std::max(needed, m_blockUnits));
    if (!block)
        throw std::bad_alloc();
    m_blocks.back() = block;
    m_next = data;
    m_end = data + block->allocatedCapacity();
    if (m_blockUnits == LargestBlockUnits) {
        // A large page backs only a range nothing has touched, and the block's header sits
        // in its first page: the texts start at the first large page after it. The part
        // skipped is never touched, so it costs address space only.
        PreferLargePages(block);
        auto* first = reinterpret_cast<char16_t*>(
            FirstLargePage(reinterpret_cast<char*>(data), reinterpret_cast<char*>(m_end)));
        if (m_end - first >= needed)
            m_next = first;
    }
    return m_next;
}

QString TextBlocks::String(const Text& text)
{
    text.block->ref();
    return QString(QStringPrivate(static_cast<Block*>(text.block), const_cast<char16_t*>(text.data),
                                  text.size));
}

} // namespace core::nrbf
