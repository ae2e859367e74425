#pragma once

#include "nrbf/Binder.h"
#include "nrbf/Graph.h"
#include "nrbf/Writer.h"

namespace core::nrbf {

// The bytes of a stored file holding `record`.
template <StoredRecord T>
QByteArray WriteRecord(const T& record)
{
    return RecordWriter().Write(record);
}

// The record a parsed file holds, or what is wrong with the file.
template <StoredRecord T>
Result<T> BindRecord(Result<Graph> graph)
{
    if (!graph)
        return graph.GetError();
    return Binder(graph.Value()).BindRoot<T>();
}

// The record a stored file holds, or what is wrong with the file.
template <StoredRecord T>
Result<T> ReadRecord(QByteArrayView bytes)
{
    return BindRecord<T>(Graph::Parse(bytes));
}

// The same, reading the file a piece at a time.
template <StoredRecord T>
Result<T> ReadRecord(ByteStream& stream)
{
    return BindRecord<T>(Graph::Parse(stream));
}

// The class name of the root record, for tools that must pick the record type.
inline Result<QString> RootClassName(QByteArrayView bytes)
{
    Result<Graph> graph = Graph::Parse(bytes);
    if (!graph)
        return graph.GetError();
    return graph.Value().InfoOf(graph.Value().Root()).name;
}

} // namespace core::nrbf
