#include "nrbf/Writer.h"
#include "nrbf/Utf8.h"

#include <algorithm>
#include <cstring>

namespace core::nrbf {

void ByteSink::grow(qsizetype count)
{
    // Reserved to the size asked for and no more: a resize beyond the capacity would round
    // the block up to a power of two, which for a large list means twice the memory.
    constexpr qsizetype smallest = 256;
    const qsizetype size = std::max({2 * m_bytes.size(), m_size + count, smallest});
    m_bytes.reserve(size);
    m_bytes.resize(size);
    m_data = m_bytes.data();
}

void ByteSink::String(QStringView text)
{
    // Encode straight into the buffer behind room for the prefix the shortest encoding would
    // need, then move the text along in the rare case that the encoding is long enough to
    // need a longer one.
    const qsizetype guess = prefixSize(std::uint32_t(text.size()));
    char* const start = room(guess + Utf8::MaxEncodedSize(text.size()) + Utf8::EncodeSlack);
    char* const body = start + guess;
    const auto length = std::uint32_t(
        Utf8::EncodePadded(reinterpret_cast<const char16_t*>(text.utf16()), text.size(), body));
    const qsizetype actual = prefixSize(length);
    if (actual != guess)
        std::memmove(body + (actual - guess), body, length);

    char* out = start;
    std::uint32_t rest = length;
    do {
        std::uint8_t b = rest & 0x7F;
        rest >>= 7;
        if (rest)
            b |= 0x80;
        *out++ = char(b);
    } while (rest);
    m_size += actual + length;
}

void RecordWriter::writeStringSlots(const QStringList& list)
{
    bool reserved = false; // room for the rest of the list, once a text of it needs an entry
    qsizetype nulls = 0;
    const auto flushNulls = [&] {
        if (nulls == 1) {
            m_out.Record(RecordType::ObjectNull);
        } else if (nulls > 1 && nulls < 256) {
            m_out.Record(RecordType::ObjectNullMultiple256);
            m_out.Byte(std::uint8_t(nulls));
        } else if (nulls >= 256) {
            m_out.Record(RecordType::ObjectNullMultiple);
            m_out.Int32(std::int32_t(nulls));
        }
        nulls = 0;
    };
    constexpr qsizetype Ahead = 16;
    for (qsizetype i = 0; i < list.size(); ++i) {
        if (i + Ahead < list.size())
            m_stringIds.Prefetch(list[i + Ahead]);
        const QString& text = list[i];
        if (text.isNull()) {
            ++nulls;
            continue;
        }
        flushNulls();
        if (!reserved && !StorageIds::Unshared(text)) {
            m_stringIds.Reserve(m_stringIds.Size() + list.size() - i);
            reserved = true;
        }
        writeString(text);
    }
    flushNulls();
}

} // namespace core::nrbf
