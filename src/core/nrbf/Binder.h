#pragma once

#include "LargePages.h"
#include "nrbf/Graph.h"
#include "nrbf/RecordTraits.h"
#include "nrbf/TextRef.h"

#include <algorithm>
#include <map>
#include <optional>

namespace core::nrbf {

// Fills a stored record from a parsed graph. Members are found by name: members the record
// does not know are ignored, and members the file lacks keep the record's defaults, so files
// from older and newer builds load. A member of the wrong type is an error.
class Binder {
public:
    explicit Binder(const Graph& graph)
        : m_graph(graph)
        , m_entryBudget(graph.byteSize + 256 + std::min(graph.nullRunSlots, NullRunAllowance))
    {
    }

    // Lists may hold no more entries, all told, than the file has bytes (an entry that holds
    // anything costs at least one) plus the empty slots its runs of nulls stand for, each run
    // once: a run costs a few bytes however long it is, and that is how a writer stores a
    // list of empty texts. A list read twice through two references spends its share twice,
    // so no file multiplies its entries, and runs count only up to this many slots, which
    // keeps a file of a few bytes from asking for billions of entries.
    static constexpr qint64 NullRunAllowance = qint64(1) << 22;

    template <StoredRecord T>
    Result<T> BindRoot()
    {
        T record;
        const ClassObject& root = m_graph.Root();
        if (m_graph.InfoOf(root).name != T::ClassName) {
            return Error{root.offset, QStringLiteral("the file holds a %1 record, not %2")
                                          .arg(m_graph.InfoOf(root).name, T::ClassName)};
        }
        bindRecord(root, record);
        if (m_error)
            return *m_error;
        return record;
    }

private:
    void failAt(qint64 offset, QString message)
    {
        if (!m_error)
            m_error = Error{offset, std::move(message)};
    }

    template <StoredRecord T>
    void bindRecord(const ClassObject& object, T& record)
    {
        // The visitor has no way to stop T::Members part-way, so after a failure the remaining
        // calls return at once. A member the file lacks gives index -1, and its field stays
        // untouched.
        T::Members(record, [&](QStringView name, auto& field) {
            if (m_error)
                return;
            const int index = memberIndex(object, name);
            if (index < 0 || std::size_t(index) >= object.values.size())
                return;
            m_context = {&object, name};
            bindValue(object.values[std::size_t(index)], field);
        });
    }

    // A look-up scans the class's member names, and one record may stand behind every entry
    // of a list, so each class's answer is kept. The names are the records' string literals.
    int memberIndex(const ClassObject& object, QStringView name)
    {
        // The 0 is a placeholder, overwritten at once for a new key, so one map search serves both
        // the test and the store. An answer of -1 is cached too. The QStringView keys own no text,
        // so the names must outlive the map.
        const auto [it, added] = m_memberIndexes.try_emplace({object.classInfo, name}, 0);
        if (added)
            it->second = m_graph.MemberIndex(object, name);
        return it->second;
    }

    // Reads m_context, so bindRecord must have set it before a bindValue runs. For a list element
    // it names the member that holds the list.
    void typeMismatch(const char* expected)
    {
        const ClassObject& object = *m_context.object;
        failAt(object.offset, QStringLiteral("member %1 of %2 is not %3")
                                  .arg(m_context.member, m_graph.InfoOf(object).name,
                                       QLatin1StringView(expected)));
    }

    // The stored type must match exactly: an Int16 is refused for an int32 field, with no
    // widening. On a mismatch the caller leaves its output as it was.
    bool primitive(const Value& value, PrimitiveType type, const char* expected)
    {
        if (value.IsPrimitive(type))
            return true;
        typeMismatch(expected);
        return false;
    }

    void bindValue(const Value& value, bool& out)
    {
        if (primitive(value, PrimitiveType::Boolean, "a boolean"))
            out = value.AsBool();
    }
    void bindValue(const Value& value, std::int32_t& out)
    {
        if (primitive(value, PrimitiveType::Int32, "an Int32"))
            out = value.AsInt32();
    }
    void bindValue(const Value& value, float& out)
    {
        if (primitive(value, PrimitiveType::Single, "a Single"))
            out = value.AsSingle();
    }
    void bindValue(const Value& value, DateTime& out)
    {
        if (primitive(value, PrimitiveType::DateTime, "a DateTime"))
            out = DateTime::FromRaw(value.bits);
    }
    void bindValue(const Value& value, TextRef& out)
    {
        if (value.IsNull())
            out = TextRef{};
        else if (value.type == Value::Type::Object &&
                 value.object.kind == ObjectHandle::Kind::String)
            out = TextRef{value.object.index};
        else
            typeMismatch("a text");
    }
    void bindValue(const Value& value, QString& out)
    {
        if (value.IsNull())
            out = QString();
        else if (value.type == Value::Type::Object &&
                 value.object.kind == ObjectHandle::Kind::String &&
                 value.object.index < m_graph.strings.size()) // not kept as bytes
            out = m_graph.String(value.object.index);
        else
            typeMismatch("a text");
    }

    const ClassObject* classObject(const Value& value) const
    {
        if (value.type != Value::Type::Object || value.object.kind != ObjectHandle::Kind::Class)
            return nullptr;
        return &m_graph.classObjects[value.object.index];
    }

    template <StoredRecord T>
    void bindValue(const Value& value, T& out)
    {
        if (value.IsNull())
            return; // no record stored: keep the defaults
        const ClassObject* object = classObject(value);
        if (!object || m_graph.InfoOf(*object).name != T::ClassName) {
            typeMismatch("a record of the expected class");
            return;
        }
        // bindRecord points m_context at the nested record's members. Without putting the outer
        // one back, a mismatch in the next element of a list would be blamed on a member of the
        // element before it.
        const Context outer = m_context;
        bindRecord(*object, out);
        m_context = outer;
    }

    // An enum may be stored as a bare Int32, or as an object whose value__ member, .NET's name for
    // an enum's underlying field, holds the Int32.
    template <StoredEnum E>
    void bindValue(const Value& value, E& out)
    {
        if (value.IsPrimitive(PrimitiveType::Int32)) {
            out = E(value.AsInt32());
            return;
        }
        const ClassObject* object = classObject(value);
        const int index = object ? memberIndex(*object, u"value__") : -1;
        if (index < 0 || std::size_t(index) >= object->values.size() ||
            !object->values[std::size_t(index)].IsPrimitive(PrimitiveType::Int32)) {
            typeMismatch("a day of the week");
            return;
        }
        out = E(object->values[std::size_t(index)].AsInt32());
    }

    template <class E>
    void bindValue(const Value& value, QList<E>& out)
    {
        out.clear();
        if (value.IsNull())
            return;
        const ClassObject* list = classObject(value);
        if (!list || !m_graph.InfoOf(*list).name.startsWith(u"System.Collections.Generic.List`1")) {
            typeMismatch("a list");
            return;
        }
        const int itemsIndex = memberIndex(*list, u"_items");
        const int sizeIndex = memberIndex(*list, u"_size");
        if (itemsIndex < 0 || sizeIndex < 0 || std::size_t(itemsIndex) >= list->values.size() ||
            std::size_t(sizeIndex) >= list->values.size() ||
            !list->values[std::size_t(sizeIndex)].IsPrimitive(PrimitiveType::Int32)) {
            failAt(list->offset, QStringLiteral("a list without _items and _size"));
            return;
        }
        const std::int32_t size = list->values[std::size_t(sizeIndex)].AsInt32();
        const Value& items = list->values[std::size_t(itemsIndex)];
        if (size == 0)
            return;
        if (items.type != Value::Type::Object || items.object.kind != ObjectHandle::Kind::Array) {
            failAt(list->offset, QStringLiteral("a list of %1 entries without an array").arg(size));
            return;
        }
        const ArrayObject& array = m_graph.arrays[items.object.index];
        if (size < 0 || size > array.length) {
            failAt(list->offset, QStringLiteral("list _size %1 is beyond its array of %2")
                                     .arg(size)
                                     .arg(array.length));
            return;
        }
        m_entryBudget -= size;
        if (m_entryBudget < 0) {
            failAt(list->offset, QStringLiteral("lists claim more entries than the file holds"));
            return;
        }
        if constexpr (std::same_as<E, QString>) {
            bindTexts(array, size, out);
            return;
        }
        // Within the file's own bound, checked above; a record is kept only for a slot that
        // holds one, and each such slot is one of the array's values.
        if constexpr (StoredRecord<E>)
            out.reserve(std::min<qsizetype>(size, qsizetype(array.values.size())));
        else
            out.reserve(size);
        PreferLargePagesFor(out);
        std::int32_t taken = 0;
        for (const Value& slot : array.values) {
            if (slot.type == Value::Type::NullRun) {
                const auto run = std::int32_t(std::min<std::uint64_t>(slot.bits, size - taken));
                bindNulls(run, out, array.offset);
                taken += run;
            } else {
                bindElement(slot, out, array.offset);
                ++taken;
            }
            if (taken == size || m_error)
                break;
        }
    }

    // The texts of a list's first `size` slots, as bindElement binds them one at a time. A
    // list of quotes is a hundred thousand of them, mostly from one block of texts after
    // another: the strings are made in place, and each block's references taken in one go
    // for all the strings of it in a row.
    void bindTexts(const ArrayObject& array, std::int32_t size, QList<QString>& out)
    {
        out.resize(size); // empty slots stay null
        PreferLargePagesFor(out);
        QString* const texts = out.data();
        QArrayData* block = nullptr;
        int owed = 0; // strings made from `block` since its references were last taken
        const auto settle = [&] {
            if (owed > 0)
                TextBlocks::Ref(block, owed);
            owed = 0;
        };
        std::int32_t taken = 0;
        for (const Value& slot : array.values) {
            if (slot.type == Value::Type::NullRun) {
                taken += std::int32_t(std::min<std::uint64_t>(slot.bits, size - taken));
            } else if (slot.type == Value::Type::Object &&
                       slot.object.kind == ObjectHandle::Kind::String &&
                       slot.object.index < m_graph.strings.size()) {
                const Text& text = m_graph.strings[slot.object.index];
                if (text.block != block) {
                    settle();
                    block = text.block;
                }
                ++owed;
                // Over a null string, whose end has nothing to do.
                new (texts + taken) QString(TextBlocks::UnreferencedString(text));
                ++taken;
            } else if (slot.IsNull()) {
                ++taken;
            } else {
                settle();
                typeMismatch("a text");
                out.resize(taken);
                return;
            }
            if (taken == size)
                break;
        }
        settle();
        out.resize(taken);
    }

    // A run of empty slots, in one go.
    template <class E>
    void bindNulls(std::int32_t run, QList<E>& out, qint64 arrayOffset)
    {
        if constexpr (StoredRecord<E>) {
            return; // empty slots hold no records
        } else if constexpr (std::same_as<E, QString> || std::same_as<E, TextRef>) {
            out.insert(out.size(), run, E{});
        } else {
            for (std::int32_t i = 0; i < run && !m_error; ++i)
                bindElement(Value{}, out, arrayOffset);
        }
    }

    // What an empty slot means depends on the element type: a record is skipped, so the list can
    // end up shorter than _size; a number or enum is an error; a text goes on to bindValue and is
    // appended as a null QString.
    template <class E>
    void bindElement(const Value& slot, QList<E>& out, qint64 arrayOffset)
    {
        if constexpr (StoredRecord<E>) {
            if (slot.IsNull())
                return; // an empty slot holds no record: nothing to keep
        } else if constexpr (StoredEnum<E> || std::same_as<E, std::int32_t>) {
            if (slot.IsNull()) {
                failAt(arrayOffset, QStringLiteral("an empty slot in a list of numbers"));
                return;
            }
        }
        E element{};
        bindValue(slot, element);
        out.append(std::move(element));
    }

    struct Context {
        const ClassObject* object = nullptr;
        QStringView member;
    };

    const Graph& m_graph;
    std::optional<Error> m_error;
    qint64 m_entryBudget;
    std::map<std::pair<std::uint32_t, QStringView>, int> m_memberIndexes;
    Context m_context;
};

} // namespace core::nrbf
