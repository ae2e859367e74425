#pragma once

#include "CommonVariables.h"
#include "nrbf/Format.h"
#include "nrbf/RecordTraits.h"
#include "nrbf/StorageIds.h"

#include <QByteArray>
#include <QHash>

#include <cstring>
#include <deque>
#include <functional>

namespace core::nrbf {

// Byte-level output of the format's records, written through a cursor into a buffer that
// grows by doubling: a quote list is a few hundred thousand small writes, each of which would
// otherwise go through the byte array's own size bookkeeping.
class ByteSink {
public:
    void Byte(std::uint8_t value)
    {
        *room(1) = char(value);
        ++m_size;
    }
    void Record(RecordType type) { Byte(std::uint8_t(type)); }
    void Int32(std::int32_t value) { raw(&value, 4); }
    void UInt32(std::uint32_t value) { raw(&value, 4); }
    void UInt64(std::uint64_t value) { raw(&value, 8); }
    void Single(float value) { raw(&value, 4); }
    void String(QStringView text); // length-prefixed UTF-8
    QByteArray Take()
    {
        m_bytes.resize(m_size);
        m_size = 0;
        m_data = nullptr;
        return std::move(m_bytes);
    }

private:
    // Where the next `count` bytes go; the buffer has room for them behind it.
    char* room(qsizetype count)
    {
        if (m_bytes.size() - m_size < count)
            grow(count);
        return m_data + m_size;
    }
    void grow(qsizetype count);
    void raw(const void* data, qsizetype size)
    {
        std::memcpy(room(size), data, std::size_t(size));
        m_size += size;
    }
    // Bytes of the 7-bit length prefix for `length`.
    static qsizetype prefixSize(std::uint32_t length)
    {
        qsizetype size = 1;
        while (length >>= 7)
            ++size;
        return size;
    }

    QByteArray m_bytes; // its size is the room; the first m_size bytes are written
    char* m_data = nullptr;
    qsizetype m_size = 0;
};

// Writes one record and everything it holds as a stored file. Objects go out in the order
// of a queue: the root first, then each record, list and array the first time something
// refers to it. The first object of a class carries its member names and types, later
// ones point back at it; each distinct text is written once and referenced after that.
class RecordWriter {
public:
    // Use a writer for one call only: the header names id 1 as the root, and that holds only while
    // the counter is still at its start. The ids of strings and classes also stay in the writer
    // afterwards.
    template <StoredRecord Root>
    QByteArray Write(const Root& root)
    {
        m_out.Record(RecordType::SerializedStreamHeader);
        m_out.Int32(1); // root id
        m_out.Int32(-1);
        m_out.Int32(1);
        m_out.Int32(0);
        const std::int32_t rootId = m_nextId++;
        m_queue.push_back([this, &root, rootId] { writeRecord(rootId, root); });
        // Entries append to the queue while they run, so the loop ends once nothing new is
        // referred to. For PersonalData the root is 1, the library 2 and its four members 3 to 6;
        // the list in Notifications then gets 7 and is written after Requests, which is 6.
        while (!m_queue.empty()) {
            auto next = std::move(m_queue.front());
            m_queue.pop_front();
            next();
        }
        m_out.Record(RecordType::MessageEnd);
        return m_out.Take();
    }

    static QString LibraryDisplayName()
    {
        return CommonVariables::StoredLibraryName +
               u", Version=0.0.0.0, Culture=neutral, PublicKeyToken=null";
    }

private:
    struct MemberInfo {
        MemberInfo(BinaryType type = BinaryType::Object,
                   PrimitiveType primitiveType = PrimitiveType::Null, QString name = {})
            : binaryType(type)
            , primitive(primitiveType)
            , className(std::move(name))
        {
        }
        BinaryType binaryType;
        PrimitiveType primitive;
        QString className; // for SystemClass and Class; a Class is always in the app's library
    };

    // Maps a C++ field type to the type declared for it in the class record. It must agree with
    // writeValue branch by branch, because a reader decodes the value by this declaration. An
    // unlisted type stops the build here, whereas writeValue would silently write nothing for it.
    template <class T>
    static MemberInfo memberInfo()
    {
        if constexpr (std::same_as<T, bool>)
            return {BinaryType::Primitive, PrimitiveType::Boolean};
        else if constexpr (std::same_as<T, std::int32_t>)
            return {BinaryType::Primitive, PrimitiveType::Int32};
        else if constexpr (std::same_as<T, float>)
            return {BinaryType::Primitive, PrimitiveType::Single};
        else if constexpr (std::same_as<T, DateTime>)
            return {BinaryType::Primitive, PrimitiveType::DateTime};
        else if constexpr (std::same_as<T, QString>)
            return {BinaryType::String};
        else if constexpr (StoredRecord<T>)
            return {BinaryType::Class, PrimitiveType::Null, T::ClassName.toString()};
        else if constexpr (StoredList<T>)
            return {BinaryType::SystemClass, PrimitiveType::Null,
                    listClassName<typename ListTraits<T>::Element>()};
        else
            static_assert(sizeof(T) == 0, "not a stored member type");
    }

    // The name includes the element's full assembly name. It also serves as the key in m_classIds,
    // so lists of different element types count as different classes.
    template <class E>
    static QString listClassName()
    {
        QString element;
        if constexpr (std::same_as<E, QString>)
            element = QStringLiteral("System.String, ") + mscorlib();
        else if constexpr (std::same_as<E, std::int32_t>)
            element = QStringLiteral("System.Int32, ") + mscorlib();
        else
            element = ElementClassName<E>() + u", " + LibraryDisplayName();
        return u"System.Collections.Generic.List`1[[" + element + u"]]";
    }

    static QString mscorlib()
    {
        return QStringLiteral("mscorlib, Version=4.0.0.0, Culture=neutral, "
                              "PublicKeyToken=b77a5c561934e089");
    }

    // The first call puts a whole record into the output, so it has to happen between records.
    // writeRecord sees to that by calling it before anything else; the calls made inside a class
    // or array record then only return the id.
    std::int32_t library()
    {
        if (m_libraryId == 0) {
            m_libraryId = m_nextId++;
            m_out.Record(RecordType::BinaryLibrary);
            m_out.Int32(m_libraryId);
            m_out.String(LibraryDisplayName());
        }
        return m_libraryId;
    }

    void writeMemberTypes(const std::vector<MemberInfo>& members)
    {
        // The format wants the type bytes of all members first and their extra details afterwards,
        // hence two passes. A list class gives three type bytes, then whatever its _items need,
        // then one Int32 byte for each of the two counters.
        for (const MemberInfo& member : members)
            m_out.Byte(std::uint8_t(member.binaryType));
        for (const MemberInfo& member : members) {
            switch (member.binaryType) {
            case BinaryType::Primitive:
            case BinaryType::PrimitiveArray:
                m_out.Byte(std::uint8_t(member.primitive));
                break;
            case BinaryType::SystemClass:
                m_out.String(member.className);
                break;
            case BinaryType::Class:
                m_out.String(member.className);
                m_out.Int32(library());
                break;
            // String and StringArray say everything in their type byte and have no details to add.
            default:
                break;
            }
        }
    }

    // Writes the class record header: full metadata the first time, a back-pointer after.
    void beginClass(std::int32_t id, const QString& className, RecordType firstKind,
                    const QStringList& names, const std::vector<MemberInfo>& types)
    {
        // Objects are matched by class name alone, so one name must stand for the same members in
        // the same order throughout a file.
        const auto known = m_classIds.constFind(className);
        if (known != m_classIds.cend()) {
            m_out.Record(RecordType::ClassWithId);
            m_out.Int32(id);
            // This is the id of the first object of the class, the one that carries the metadata.
            // For enums that id is negative.
            m_out.Int32(known.value());
            return;
        }
        m_classIds.insert(className, id);
        m_out.Record(firstKind);
        m_out.Int32(id);
        m_out.String(className);
        m_out.Int32(std::int32_t(names.size()));
        for (const QString& name : names)
            m_out.String(name);
        writeMemberTypes(types);
        // The library id closes the record, after the member types. System classes such as the
        // lists carry none.
        if (firstKind == RecordType::ClassWithMembersAndTypes)
            m_out.Int32(library());
    }

    template <StoredRecord T>
    void writeRecord(std::int32_t id, const T& record)
    {
        // Has to come before beginClass, or the library record would land in the middle of the
        // class record on first use.
        library();
        QStringList names;
        std::vector<MemberInfo> types;
        // Members is visited twice, first for names and types and then for values. The values
        // carry no names in the stream, so both passes must see the fields in the same order.
        T::Members(record, [&](QStringView name, const auto& field) {
            names.append(name.toString());
            types.push_back(memberInfo<std::remove_cvref_t<decltype(field)>>());
        });
        beginClass(id, T::ClassName.toString(), RecordType::ClassWithMembersAndTypes, names, types);
        T::Members(record, [&](QStringView, const auto& field) { writeValue(field); });
    }

    // Scalars and strings go in place. Records and lists leave only a reference here and are
    // written later from the queue, through the captured reference to the field.
    template <class T>
    void writeValue(const T& field)
    {
        if constexpr (std::same_as<T, bool>)
            m_out.Byte(field ? 1 : 0);
        else if constexpr (std::same_as<T, std::int32_t>)
            m_out.Int32(field);
        else if constexpr (std::same_as<T, float>)
            m_out.Single(field);
        else if constexpr (std::same_as<T, DateTime>)
            m_out.UInt64(field.Raw());
        else if constexpr (std::same_as<T, QString>)
            writeString(field);
        else if constexpr (StoredRecord<T>)
            reference([this, &field](std::int32_t id) { writeRecord(id, field); });
        else if constexpr (StoredList<T>)
            reference([this, &field](std::int32_t id) { writeList(id, field); });
    }

    // Gives the object an id, queues it and writes the reference to it.
    void reference(std::function<void(std::int32_t)> writeObject)
    {
        // The id is fixed now so that the reference can go out ahead of the object it points to.
        const std::int32_t id = m_nextId++;
        m_queue.push_back([writeObject = std::move(writeObject), id] { writeObject(id); });
        m_out.Record(RecordType::MemberReference);
        m_out.Int32(id);
    }

    // A null text becomes a null record, while an empty text that is not null is still written as
    // a string. Strings are not queued: the first use holds the text itself.
    void writeString(const QString& text)
    {
        if (text.isNull()) {
            m_out.Record(RecordType::ObjectNull);
            return;
        }
        // A text is known by its storage, as .NET knows a string by its object: copies of
        // one QString share it, so a repeated category is written once and referenced after,
        // without hashing every character of every quote.
        std::int32_t& knownId = m_stringIds[text];
        if (knownId != 0) { // ids start at 1, so 0 means new
            m_out.Record(RecordType::MemberReference);
            m_out.Int32(knownId);
            return;
        }
        // Stores the id in m_stringIds through the reference, which is how the next use of the
        // text finds it.
        knownId = m_nextId++;
        m_out.Record(RecordType::BinaryObjectString);
        m_out.Int32(knownId);
        m_out.String(text);
    }

    // Writes the list as the three fields of .NET's List: a reference to the array of items, the
    // number in use and a version counter. The array gets its own id and follows from the queue.
    template <class E>
    void writeList(std::int32_t id, const QList<E>& list)
    {
        // Only the declared type of _items depends on the element; it has to fit the kind of array
        // that writeArray produces for the same E.
        MemberInfo items;
        if constexpr (std::same_as<E, QString>)
            items = {BinaryType::StringArray};
        else if constexpr (std::same_as<E, std::int32_t>)
            items = {BinaryType::PrimitiveArray, PrimitiveType::Int32};
        else
            items = {BinaryType::Class, PrimitiveType::Null, ElementClassName<E>() + u"[]"};
        const MemberInfo int32{BinaryType::Primitive, PrimitiveType::Int32};
        static const QStringList names{QStringLiteral("_items"), QStringLiteral("_size"),
                                       QStringLiteral("_version")};
        beginClass(id, listClassName<E>(), RecordType::SystemClassWithMembersAndTypes, names,
                   {items, int32, int32});
        reference([this, &list](std::int32_t arrayId) { writeArray(arrayId, list); });
        // Equals the array's length, as writeArray adds no spare slots: three quotes give 3 here
        // and 3 there.
        m_out.Int32(std::int32_t(list.size()));
        m_out.Int32(0);
    }

    template <class E>
    void writeArray(std::int32_t id, const QList<E>& list)
    {
        const auto length = std::int32_t(list.size());
        if constexpr (std::same_as<E, QString>) {
            m_out.Record(RecordType::ArraySingleString);
            m_out.Int32(id);
            m_out.Int32(length);
            writeStringSlots(list);
        } else if constexpr (std::same_as<E, std::int32_t>) {
            m_out.Record(RecordType::ArraySinglePrimitive);
            m_out.Int32(id);
            m_out.Int32(length);
            m_out.Byte(std::uint8_t(PrimitiveType::Int32));
            for (std::int32_t value : list)
                m_out.Int32(value);
        } else {
            // Records and enums need the general array record, which names the element class and
            // its library.
            m_out.Record(RecordType::BinaryArray);
            m_out.Int32(id);
            m_out.Byte(std::uint8_t(BinaryArrayType::Single));
            m_out.Int32(1);
            m_out.Int32(length);
            m_out.Byte(std::uint8_t(BinaryType::Class));
            m_out.String(ElementClassName<E>());
            m_out.Int32(library());
            for (const E& element : list) {
                // Enum values are written out inside the array, while records become references
                // and follow later from the queue.
                if constexpr (StoredEnum<E>)
                    writeBoxedEnum(element);
                else
                    reference([this, &element](std::int32_t elementId) {
                        writeRecord(elementId, element);
                    });
            }
        }
    }

    void writeStringSlots(const QStringList& list);

    // Enum values sit in place inside their array, under negative ids.
    template <StoredEnum E>
    void writeBoxedEnum(E value)
    {
        static const QStringList names{QStringLiteral("value__")};
        // Taking the id from the shared counter keeps its number unique even without the sign. If
        // the counter is at 10, the first day gets -10 with the full metadata, and the second gets
        // -11 and points back at -10.
        const std::int32_t id = -(m_nextId++);
        beginClass(id, ElementClassName<E>(), RecordType::ClassWithMembersAndTypes, names,
                   {MemberInfo{BinaryType::Primitive, PrimitiveType::Int32}});
        m_out.Int32(std::int32_t(value));
    }

    ByteSink m_out;
    // Never hands out 0, which m_libraryId and m_stringIds use to mean "not written yet".
    std::int32_t m_nextId = 1;
    std::int32_t m_libraryId = 0;
    StorageIds m_stringIds;
    // Class name to the id of the first object written with it.
    QHash<QString, std::int32_t> m_classIds;
    std::deque<std::function<void()>> m_queue;
};

} // namespace core::nrbf
