#pragma once

#include <QString>
#include <vector>

namespace core::nrbf {

// A decoded text of a graph, inside one of its TextBlocks.
struct Text {
    QArrayData* block = nullptr;
    const char16_t* data = nullptr;
    qsizetype size = 0;
};

// The texts of one stored file, decoded back to back into a few large blocks instead of one
// allocation each: a quote list is mostly its texts, and a hundred thousand small
// allocations and frees cost more than decoding them. A QString made from a Text shares its
// block, the way Qt's own strings share theirs, and keeps the whole block alive for as long
// as it lives. Every text is followed by a terminating zero, as in any QString.
class TextBlocks {
public:
    // `expectedUnits` sizes the blocks: the texts of a file never need more units than the
    // file has bytes.
    explicit TextBlocks(qsizetype expectedUnits = 0);
    TextBlocks(TextBlocks&& other) noexcept;
    TextBlocks& operator=(TextBlocks&& other) noexcept;
    TextBlocks(const TextBlocks&) = delete;
    TextBlocks& operator=(const TextBlocks&) = delete;
    ~TextBlocks();

    // Room for a text of up to `units` units and `slack` units of scratch after it.
    char16_t* Room(qsizetype units, qsizetype slack)
    {
        const qsizetype needed = units + 1 + slack; // the terminator, then the scratch
        return m_end - m_next >= needed ? m_next : newBlock(needed);
    }
    // Keeps the first `units` units written into the last Room as a text.
    Text Commit(qsizetype units)
    {
        const Text text{m_blocks.back(), m_next, units};
        m_next[units] = u'\0';
        m_next += units + 1;
        return text;
    }

    static QString String(const Text& text);
    // The same without taking a reference to the block for it, which Ref must then take: a
    // caller that makes many strings takes their references to one block in one go.
    static QString UnreferencedString(const Text& text)
    {
        return QString(QStringPrivate(static_cast<QTypedArrayData<char16_t>*>(text.block),
                                      const_cast<char16_t*>(text.data), text.size));
    }
    static void Ref(QArrayData* block, int count) { block->ref_.fetchAndAddRelaxed(count); }

private:
    // Starts a block with room for `needed` units.
    char16_t* newBlock(qsizetype needed);
    void release() noexcept;

    qsizetype m_blockUnits;
    std::vector<QArrayData*> m_blocks;
    char16_t* m_next = nullptr;
    char16_t* m_end = nullptr;
};

} // namespace core::nrbf
