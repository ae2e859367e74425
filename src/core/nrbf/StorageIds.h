#pragma once

#include <QString>

#include <bit>
#include <cstdint>
#include <utility>
#include <vector>

namespace core::nrbf {

// The ids of the texts a writer has written, known by their storage (data and size): copies
// of one QString share it, so a text repeated by copying is found without hashing its
// characters. Open addressing in one array: a quote list asks once per quote.
class StorageIds {
public:
    qsizetype Size() const { return m_count; }

    // Room for `count` texts in all without growing.
    void Reserve(qsizetype count)
    {
        if (2 * (count + 1) > qsizetype(m_slots.size()))
            rehash(std::bit_ceil(std::size_t(2 * (count + 1))));
    }

    // True when no other string holds `text`'s storage, so that no other text of what is
    // being written can be it: such a text needs no entry, and is never looked up. A quote
    // list is mostly such texts.
    static bool Unshared(const QString& text)
    {
        const QArrayData* block = const_cast<QString&>(text).data_ptr().d_ptr();
        return block && block->ref_.loadRelaxed() == 1;
    }

    // Starts fetching the slot that `text` will be looked up in: a large table is all
    // misses, and a list knows its next texts in advance.
    void Prefetch(const QString& text) const
    {
        if (!m_slots.empty() && !Unshared(text))
            __builtin_prefetch(&m_slots[slotOf(text.constData(), text.size())]);
    }

    // The id stored for `text`'s storage, 0 for one not seen yet; set it through the reference.
    std::int32_t& operator[](const QString& text)
    {
        if (Unshared(text)) {
            m_unshared = 0;
            return m_unshared;
        }
        Reserve(m_count + 1);
        Slot& slot = find(text.constData(), text.size());
        if (!slot.data) {
            slot.data = text.constData();
            slot.size = text.size();
            ++m_count;
        }
        return slot.id;
    }

private:
    struct Slot {
        const QChar* data = nullptr; // null: empty slot (the texts written are never null)
        qsizetype size = 0;
        std::int32_t id = 0;
    };

    std::size_t slotOf(const QChar* data, qsizetype size) const
    {
        const auto address = std::uint64_t(reinterpret_cast<std::uintptr_t>(data));
        const std::uint64_t hash =
            (address ^ (std::uint64_t(size) << 48)) * 0x9E37'79B9'7F4A'7C15ull;
        return std::size_t(hash >> m_shift);
    }

    Slot& find(const QChar* data, qsizetype size)
    {
        const std::size_t mask = m_slots.size() - 1;
        for (std::size_t i = slotOf(data, size);; i = (i + 1) & mask) {
            Slot& slot = m_slots[i];
            if (!slot.data || (slot.data == data && slot.size == size))
                return slot;
        }
    }

    void rehash(std::size_t slotCount)
    {
        std::vector<Slot> old = std::exchange(m_slots, std::vector<Slot>(slotCount));
        m_shift = 64 - std::countr_zero(slotCount);
        for (const Slot& slot : old) {
            if (slot.data)
                find(slot.data, slot.size) = slot;
        }
    }

    std::vector<Slot> m_slots;
    std::int32_t m_unshared = 0; // the id of the last unshared text, kept nowhere else
    int m_shift = 64;
    qsizetype m_count = 0;
};

} // namespace core::nrbf
