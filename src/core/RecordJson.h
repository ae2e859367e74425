/*
 * Converts stored records to JSON and back by way of each record type's Members function, which
 * passes fields with their names to a callback. ToJson and toValue call each other for nested
 * records and lists; on the way back the two read overloads do the same. One optional error is
 * shared by the whole read: the first failure is kept, and FromJson then returns it instead of the
 * partly filled record. Names and number ranges are checked strictly, but null is accepted for a
 * text, a list or a nested record.
 */
#pragma once

#include "Result.h"
#include "nrbf/RecordTraits.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QStringList>

#include <charconv>
#include <cmath>
#include <optional>

namespace core {

// A stored record as JSON, for the data tool and its users: members under their names,
// nested records as objects, lists as arrays, texts as strings or null, numbers as numbers,
// enumerations as their integer and date-times as {"ticks", "kind"}.
class RecordJson {
public:
    template <nrbf::StoredRecord T>
    static QJsonObject ToJson(const T& record)
    {
        QJsonObject object;
        // The member names come from Members for writing and reading alike, so a renamed member no
        // longer matches JSON written before.
        T::Members(record, [&](QStringView name, const auto& field) {
            object.insert(name, toValue(field));
        });
        return object;
    }

    // Every member must be there, and nothing else: a misspelt or forgotten name in a hand
    // edit would otherwise write the record's defaults in place of the user's data. Errors
    // name the member's path.
    template <nrbf::StoredRecord T>
    static Result<T> FromJson(const QJsonObject& object)
    {
        T record;
        std::optional<Error> error;
        // The class name starts the path, so an error in the third entry of a member called List
        // is reported at a path ending in ".List[2]".
        read(object, record, QString(T::ClassName.toString()), error);
        if (error)
            return *error;
        return record;
    }

private:
    template <class T>
    static QJsonValue toValue(const T& field)
    {
        if constexpr (std::same_as<T, bool> || std::same_as<T, std::int32_t>) {
            return field;
        } else if constexpr (std::same_as<T, float>) {
            // The shortest decimal that reads back as the same float, so 0.1f prints as 0.1.
            char text[32];
            // Widening 0.1f directly would give 0.10000000149011612. to_chars writes no
            // terminating zero, hence the string built up to end.
            const auto end = std::to_chars(text, text + sizeof text, field).ptr;
            return std::strtod(std::string(text, end).c_str(), nullptr);
        } else if constexpr (std::same_as<T, DateTime>) {
            // Passed as a 64-bit integer rather than a double: present-day tick counts lie far
            // above 2^53, where a double can no longer hold every integer.
            return QJsonObject{{QStringLiteral("ticks"), qint64(field.Ticks())},
                               {QStringLiteral("kind"), int(field.Kind())}};
        } else if constexpr (std::same_as<T, QString>) {
            // Null and empty texts stay distinct: a null QString becomes JSON null, an empty one
            // becomes "".
            return field.isNull() ? QJsonValue(QJsonValue::Null) : QJsonValue(field);
        } else if constexpr (nrbf::StoredEnum<T>) {
            return std::int32_t(field);
        } else if constexpr (nrbf::StoredRecord<T>) {
            return ToJson(field);
        } else if constexpr (nrbf::StoredList<T>) {
            QJsonArray array;
            for (const auto& element : field)
                array.append(toValue(element));
            return array;
        }
    }

    // Keeps an error that is already set, so the message names the first bad value met.
    static void mismatch(const QString& path, const char* expected, std::optional<Error>& error)
    {
        if (!error)
            error =
                Error{-1, QStringLiteral("%1 must be %2").arg(path, QLatin1StringView(expected))};
    }

    template <nrbf::StoredRecord T>
    static void read(const QJsonObject& object, T& record, const QString& path,
                     std::optional<Error>& error)
    {
        QStringList known;
        QStringList missing;
        T::Members(record, [&](QStringView name, auto& field) {
            // Names are collected even after an error, since the check for unknown members needs
            // the full set.
            known.append(name.toString());
            const auto it = object.constFind(name);
            if (it == object.constEnd())
                missing.append(path + u'.' + name);
            else if (!error)
                read(it.value(), field, path + u'.' + name, error);
        });
        QStringList unknown;
        for (const QString& key : object.keys()) {
            if (!known.contains(key))
                unknown.append(path + u'.' + key);
        }
        // Unknown members are reported ahead of missing ones. Writing "Lst" for "List" causes
        // both, and this message shows the misspelt name together with the accepted ones. An error
        // in a value found earlier takes precedence over both.
        if (!unknown.isEmpty() && !error)
            error = Error{-1, u"unknown member " + unknown.join(u", ") + u" (" + T::ClassName +
                                  u" has " + known.join(u", ") + u')'};
        if (!missing.isEmpty() && !error)
            error = Error{-1, u"missing member " + missing.join(u", ")};
    }

    static std::optional<std::int64_t> integer(const QJsonValue& value)
    {
        if (!value.isDouble())
            return std::nullopt;
        // The smallest 64-bit value serves as the marker for "not an integer", yet it is also a
        // legal value. The second test separates the two: 1.5 returns the marker but does not
        // equal it and is refused, while a real -2^63 does and passes.
        const qint64 exact = value.toInteger(std::numeric_limits<qint64>::min());
        if (exact == std::numeric_limits<qint64>::min() && value.toDouble() != double(exact))
            return std::nullopt;
        return exact;
    }

    // Reads one value of a supported type. A nested record goes on to the overload for objects,
    // and list elements come back to this one. After a mismatch the field may be unchanged or, for
    // a list, partly filled, so the record is usable only if error is still empty.
    template <class T>
    static void read(const QJsonValue& value, T& field, const QString& path,
                     std::optional<Error>& error)
    {
        if constexpr (std::same_as<T, bool>) {
            if (!value.isBool())
                return mismatch(path, "true or false", error);
            field = value.toBool();
        } else if constexpr (std::same_as<T, std::int32_t> || nrbf::StoredEnum<T>) {
            // The range is checked before narrowing, so 3000000000 is refused instead of wrapping
            // to a negative number.
            const auto number = integer(value);
            if (!number || *number < std::numeric_limits<std::int32_t>::min() ||
                *number > std::numeric_limits<std::int32_t>::max())
                return mismatch(path, "a 32-bit integer", error);
            field = T(*number);
        } else if constexpr (std::same_as<T, float>) {
            // Tested after the conversion to float, because 1e39 is finite as a double but not as
            // a float.
            if (!value.isDouble() || !std::isfinite(float(value.toDouble())))
                return mismatch(path, "a number", error);
            field = float(value.toDouble());
        } else if constexpr (std::same_as<T, DateTime>) {
            // A value that is not an object gives an empty one here, so both lookups find nothing
            // and the test below refuses it. The size test rules out extra members. The upper
            // limits match the 62 and 2 bits DateTime has for ticks and kind, so its constructor
            // cuts nothing off.
            const QJsonObject object = value.toObject();
            const auto ticks = integer(object.value(u"ticks"));
            const auto kind = integer(object.value(u"kind"));
            if (!value.isObject() || object.size() != 2 || !ticks || !kind || *ticks < 0 ||
                *ticks > std::int64_t(DateTime::TicksMask) || *kind < 0 || *kind > 3)
                return mismatch(path, "{\"ticks\": 0 or more, \"kind\": 0 to 3}", error);
            field = DateTime(*ticks, DateTimeKind(*kind));
        } else if constexpr (std::same_as<T, QString>) {
            if (value.isNull())
                field = QString();
            else if (value.isString())
                field = value.toString();
            else
                return mismatch(path, "a string or null", error);
        } else if constexpr (nrbf::StoredRecord<T>) {
            // Null leaves the nested record as its owner's constructor set it up.
            if (value.isNull())
                return;
            if (!value.isObject())
                return mismatch(path, "an object", error);
            read(value.toObject(), field, path, error);
        } else if constexpr (nrbf::StoredList<T>) {
            // Cleared before the null test, so null means an empty list and entries already in the
            // field do not survive.
            field.clear();
            if (value.isNull())
                return;
            if (!value.isArray())
                return mismatch(path, "an array", error);
            const QJsonArray array = value.toArray();
            using Element = typename nrbf::ListTraits<T>::Element;
            for (qsizetype i = 0; i < array.size() && !error; ++i) {
                // Skipped entries make the list shorter than the array, while error paths keep the
                // array's index: in an array of null and one record, the record is stored first
                // but reported as [1].
                if constexpr (nrbf::StoredRecord<Element>) {
                    if (array.at(i).isNull())
                        continue; // as when loading: an empty slot is no record
                }
                Element element{};
                read(array.at(i), element, path + u'[' + QString::number(i) + u']', error);
                field.append(std::move(element));
            }
        }
    }
};

} // namespace core
