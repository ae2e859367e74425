#pragma once

// Writes stored-data streams record by record, so a test can put any fault exactly where it
// wants and know the byte offset it put it at; with the class names and heads the app's files
// use.

#include "nrbf/Format.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QStringBuilder>

#include <cstdint>
#include <cstring>
#include <limits>
#include <vector>

namespace nrbftest {

using namespace core::nrbf;

constexpr std::int32_t Int32Max = std::numeric_limits<std::int32_t>::max();

inline const QByteArray Mscorlib =
    "mscorlib, Version=4.0.0.0, Culture=neutral, PublicKeyToken=b77a5c561934e089";
inline const QByteArray ListOfString =
    "System.Collections.Generic.List`1[[System.String, " + Mscorlib + "]]";
inline const QByteArray ListOfInt32 =
    "System.Collections.Generic.List`1[[System.Int32, " + Mscorlib + "]]";
inline const QByteArray ListOfFavorites =
    "System.Collections.Generic.List`1[[QuoteWithCategory, Tovi, Version=0.0.0.0, "
    "Culture=neutral, PublicKeyToken=null]]";
inline const QByteArray ListOfDays = "System.Collections.Generic.List`1[[WeekendDays, Tovi, "
                                     "Version=0.0.0.0, Culture=neutral, PublicKeyToken=null]]";

// One member of a class record, as its metadata declares it.
struct Member {
    QByteArray name;
    BinaryType type = BinaryType::Object;
    PrimitiveType primitive = PrimitiveType::Null; // Primitive and PrimitiveArray
    QByteArray className;                          // SystemClass and Class
    std::int32_t libraryId = 0;                    // Class
};

inline Member Prim(QByteArray name, PrimitiveType type)
{
    return {std::move(name), BinaryType::Primitive, type, {}, 0};
}
inline Member Str(QByteArray name)
{
    return {std::move(name), BinaryType::String, PrimitiveType::Null, {}, 0};
}
inline Member Obj(QByteArray name)
{
    return {std::move(name), BinaryType::Object, PrimitiveType::Null, {}, 0};
}
inline Member Sys(QByteArray name, QByteArray className)
{
    return {std::move(name), BinaryType::SystemClass, PrimitiveType::Null, std::move(className), 0};
}
// The _items of a list of strings, numbers or other arrays, as its member type.
inline Member Items(BinaryType type, PrimitiveType primitive = PrimitiveType::Null)
{
    return {"_items", type, primitive, {}, 0};
}
inline Member Cls(QByteArray name, QByteArray className, std::int32_t libraryId = 2)
{
    return {std::move(name), BinaryType::Class, PrimitiveType::Null, std::move(className),
            libraryId};
}

// A stream in the making.
class Stream {
public:
    qint64 Size() const { return m_bytes.size(); }
    QByteArray Data() const { return m_bytes; }

    Stream& Byte(std::uint8_t value)
    {
        m_bytes.append(char(value));
        return *this;
    }
    Stream& Raw(QByteArrayView bytes)
    {
        m_bytes.append(bytes.data(), bytes.size());
        return *this;
    }
    Stream& Int32(std::int32_t value) { return fixed(value); }
    Stream& UInt64(std::uint64_t value) { return fixed(value); }
    Stream& Record(RecordType type) { return Byte(std::uint8_t(type)); }

    // The 7-bits-per-byte length prefix, in as few bytes as it takes.
    Stream& Prefix(std::uint32_t length)
    {
        do {
            std::uint8_t b = length & 0x7F;
            length >>= 7;
            if (length)
                b |= 0x80;
            Byte(b);
        } while (length);
        return *this;
    }
    Stream& Text(QByteArrayView utf8) { return Prefix(std::uint32_t(utf8.size())).Raw(utf8); }

    Stream& Header(std::int32_t rootId = 1)
    {
        return Record(RecordType::SerializedStreamHeader).Int32(rootId).Int32(-1).Int32(1).Int32(0);
    }
    Stream& Library(std::int32_t id = 2, QByteArrayView name = "Tovi, Version=0.0.0.0, "
                                                               "Culture=neutral, "
                                                               "PublicKeyToken=null")
    {
        return Record(RecordType::BinaryLibrary).Int32(id).Text(name);
    }
    Stream& Class(std::int32_t id, QByteArrayView name, const std::vector<Member>& members,
                  std::int32_t libraryId = 2)
    {
        Record(RecordType::ClassWithMembersAndTypes);
        classInfo(id, name, members);
        return Int32(libraryId);
    }
    Stream& SystemClass(std::int32_t id, QByteArrayView name, const std::vector<Member>& members)
    {
        Record(RecordType::SystemClassWithMembersAndTypes);
        return classInfo(id, name, members);
    }
    Stream& ClassWithId(std::int32_t id, std::int32_t metadataId)
    {
        return Record(RecordType::ClassWithId).Int32(id).Int32(metadataId);
    }
    Stream& String(std::int32_t id, QByteArrayView utf8)
    {
        return Record(RecordType::BinaryObjectString).Int32(id).Text(utf8);
    }
    Stream& Reference(std::int32_t id) { return Record(RecordType::MemberReference).Int32(id); }
    Stream& Null() { return Record(RecordType::ObjectNull); }
    Stream& Nulls256(std::uint8_t count)
    {
        return Record(RecordType::ObjectNullMultiple256).Byte(count);
    }
    Stream& Nulls(std::int32_t count)
    {
        return Record(RecordType::ObjectNullMultiple).Int32(count);
    }
    Stream& StringArray(std::int32_t id, std::int32_t length)
    {
        return Record(RecordType::ArraySingleString).Int32(id).Int32(length);
    }
    Stream& ObjectArray(std::int32_t id, std::int32_t length)
    {
        return Record(RecordType::ArraySingleObject).Int32(id).Int32(length);
    }
    Stream& PrimitiveArray(std::int32_t id, std::int32_t length, PrimitiveType type)
    {
        return Record(RecordType::ArraySinglePrimitive)
            .Int32(id)
            .Int32(length)
            .Byte(std::uint8_t(type));
    }
    // A single-dimension BinaryArray of records of one class.
    Stream& ClassArray(std::int32_t id, std::int32_t length, QByteArrayView className,
                       std::int32_t libraryId = 2)
    {
        Record(RecordType::BinaryArray).Int32(id).Byte(std::uint8_t(BinaryArrayType::Single));
        Int32(1).Int32(length).Byte(std::uint8_t(BinaryType::Class));
        return Text(className).Int32(libraryId);
    }
    // A List<T>: its _items refer to `itemsId`, typed as the writer types each kind of list.
    Stream& List(std::int32_t id, QByteArrayView listClass, Member items, std::int32_t itemsId,
                 std::int32_t size)
    {
        items.name = "_items";
        SystemClass(
            id, listClass,
            {items, Prim("_size", PrimitiveType::Int32), Prim("_version", PrimitiveType::Int32)});
        return Reference(itemsId).Int32(size).Int32(0);
    }
    Stream& StringList(std::int32_t id, std::int32_t itemsId, std::int32_t size)
    {
        return List(id, ListOfString, Items(BinaryType::StringArray), itemsId, size);
    }
    Stream& End() { return Record(RecordType::MessageEnd); }

private:
    template <class T>
    Stream& fixed(T value)
    {
        char raw[sizeof(T)];
        std::memcpy(raw, &value, sizeof(T));
        m_bytes.append(raw, sizeof(T));
        return *this;
    }

    Stream& classInfo(std::int32_t id, QByteArrayView name, const std::vector<Member>& members)
    {
        Int32(id).Text(name).Int32(std::int32_t(members.size()));
        for (const Member& member : members)
            Text(member.name);
        for (const Member& member : members)
            Byte(std::uint8_t(member.type));
        for (const Member& member : members) {
            switch (member.type) {
            case BinaryType::Primitive:
            case BinaryType::PrimitiveArray:
                Byte(std::uint8_t(member.primitive));
                break;
            case BinaryType::SystemClass:
                Text(member.className);
                break;
            case BinaryType::Class:
                Text(member.className).Int32(member.libraryId);
                break;
            default:
                break;
            }
        }
        return *this;
    }

    QByteArray m_bytes;
};

// A root record with a single untyped member "Extra", which the app does not know: whatever
// value follows decides whether the file parses, and binding never looks at it.
inline Stream Holder()
{
    Stream s;
    s.Header().Library().Class(1, "Gestures", {Obj("Extra")});
    return s;
}

inline const std::vector<Member> QuotesMembers{Sys("List", ListOfString),
                                               Prim("BuildNumber", PrimitiveType::Int32),
                                               Prim("LastUpdateTime", PrimitiveType::DateTime)};

// The Quotes root (id 1) with BuildNumber 7, whose List refers to object 3.
inline Stream QuotesHead()
{
    Stream s;
    s.Header().Library().Class(1, "Quotes", QuotesMembers).Reference(3).Int32(7).UInt64(0);
    return s;
}

// The FavoritesList root (id 1) whose Quotes refer to the list 3.
inline Stream FavoritesHead()
{
    Stream s;
    s.Header().Library().Class(1, "FavoritesList", {Sys("Quotes", ListOfFavorites)}).Reference(3);
    return s;
}

inline const std::vector<Member> FavoriteMembers{Str("Text"), Str("Category")};

} // namespace nrbftest
