#include "nrbf/Writer.h"

#include <cstring>

namespace core::nrbf {

void ByteSink::String(QStringView text)
{
    // Encode straight into the buffer behind room for the longest prefix, then close the gap
    // once the UTF-8 length is known.
    constexpr qsizetype MaxPrefix = 5;
    const qsizetype start = m_bytes.size();
    m_bytes.resize(start + MaxPrefix + m_encoder.requiredSpace(text.size()));
    char* const body = m_bytes.data() + start + MaxPrefix;
    const auto length = std::uint32_t(m_encoder.appendToBuffer(body, text) - body);

    char prefix[MaxPrefix];
    qsizetype prefixSize = 0;
    std::uint32_t rest = length;
    do {
        std::uint8_t b = rest & 0x7F;
        rest >>= 7;
        if (rest)
            b |= 0x80;
        prefix[prefixSize++] = char(b);
    } while (rest);

    char* const out = m_bytes.data() + start;
    std::memmove(out + prefixSize, body, length);
    std::memcpy(out, prefix, std::size_t(prefixSize));
    m_bytes.resize(start + prefixSize + length);
}

void RecordWriter::writeStringSlots(const QStringList& list)
{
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
    for (const QString& text : list) {
        if (text.isNull()) {
            ++nulls;
            continue;
        }
        flushNulls();
        writeString(text);
    }
    flushNulls();
}

} // namespace core::nrbf
