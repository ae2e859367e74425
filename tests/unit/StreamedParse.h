#pragma once

// For checking the stream parse against the parse of bytes in memory: bytes handed over a
// few at a time, so that a test can move the reader's window edges across every part of a
// file, and a graph written out whole, so that two graphs can be compared.

#include "nrbf/Graph.h"

#include <QByteArrayView>
#include <QString>
#include <QStringList>

#include <algorithm>
#include <cstring>

namespace nrbftest {

class ChunkedStream final : public core::nrbf::ByteStream {
public:
    ChunkedStream(QByteArrayView bytes, qsizetype piece) : m_bytes(bytes), m_piece(piece) {}

    qint64 Read(char* into, qint64 capacity) override
    {
        const qint64 count = std::min({capacity, qint64(m_piece), qint64(m_bytes.size() - m_at)});
        if (count > 0)
            std::memcpy(into, m_bytes.data() + m_at, std::size_t(count));
        m_at += count;
        return count;
    }
    qint64 ExpectedSize() const override { return m_bytes.size(); }

private:
    QByteArrayView m_bytes;
    qsizetype m_piece;
    qsizetype m_at = 0;
};

// Everything a graph holds, as text, for comparing two graphs whole.
inline QString Dump(const core::nrbf::Graph& graph)
{
    QString dump;
    const auto values = [&dump](const std::vector<core::nrbf::Value>& list) {
        for (const core::nrbf::Value& v : list) {
            dump += QStringLiteral("%1:%2:%3:%4:%5 ")
                        .arg(int(v.type))
                        .arg(int(v.primitive))
                        .arg(int(v.object.kind))
                        .arg(v.object.index)
                        .arg(v.bits);
        }
        dump += u'\n';
    };
    for (std::uint32_t i = 0; i < graph.strings.size(); ++i)
        dump += graph.String(i) + u'\n';
    for (const core::nrbf::ClassInfo& info : graph.classes) {
        dump += info.name + u' ' + info.memberNames.join(u',') + u' ';
        for (const core::nrbf::MemberType& type : info.memberTypes)
            dump += QStringLiteral("%1/%2/%3 ")
                        .arg(int(type.binaryType))
                        .arg(int(type.primitive))
                        .arg(type.className);
        dump += u'\n';
    }
    for (const core::nrbf::ClassObject& object : graph.classObjects) {
        dump += QStringLiteral("class %1 %2 %3: ")
                    .arg(object.id)
                    .arg(object.classInfo)
                    .arg(object.offset);
        values(object.values);
    }
    for (const core::nrbf::ArrayObject& array : graph.arrays) {
        dump +=
            QStringLiteral("array %1 %2 %3: ").arg(array.id).arg(array.offset).arg(array.length);
        values(array.values);
    }
    dump += QStringLiteral("root %1, %2 bytes").arg(graph.rootIndex).arg(graph.byteSize);
    return dump;
}

} // namespace nrbftest
