#pragma once

#include <QJsonObject>
#include <QJsonValue>
#include <QString>

#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>

namespace client {

// Reads the members of the server's answers by name. Members the record lacks are ignored;
// a member the answer lacks keeps its default, unless the record cannot do without it. A
// member of the wrong type refuses the whole answer: read as its default, a version in quotes
// would be version 0 and a quote without its text an empty quote in the stored list.
class ApiMember {
public:
    // A whole JSON number that fits the record's 32-bit integer.
    static bool ReadInt(const QJsonObject& json, QStringView name, std::int32_t& out)
    {
        const QJsonValue value = json.value(name);
        if (value.isUndefined())
            return true;
        if (!value.isDouble())
            return false;
        const double number = value.toDouble();
        if (!(number >= double(std::numeric_limits<std::int32_t>::min()) &&
              number <= double(std::numeric_limits<std::int32_t>::max())) ||
            std::trunc(number) != number)
            return false;
        out = std::int32_t(number);
        return true;
    }

    static bool ReadString(const QJsonObject& json, QStringView name, QString& out)
    {
        const QJsonValue value = json.value(name);
        if (value.isUndefined())
            return true;
        if (!value.isString())
            return false;
        out = value.toString();
        return true;
    }

    static bool Has(const QJsonObject& json, QStringView name)
    {
        return !json.value(name).isUndefined();
    }
};

// The answer of the version call. Without its number it says nothing.
struct VersionOject {
    std::int32_t id = 0;
    std::int32_t number = 0;
    QString last_update;

    static std::optional<VersionOject> FromJson(const QJsonObject& json)
    {
        VersionOject v;
        if (!ApiMember::Has(json, u"number") || !ApiMember::ReadInt(json, u"number", v.number) ||
            !ApiMember::ReadInt(json, u"id", v.id) ||
            !ApiMember::ReadString(json, u"last_update", v.last_update))
            return std::nullopt;
        return v;
    }
};

// One element of the quote list's answer. Without its text it is not a quote; an empty text
// is one all the same.
struct Quote {
    std::int32_t id = 0;
    QString quote;
    std::int32_t favorites = 0;

    static std::optional<Quote> FromJson(const QJsonObject& json)
    {
        Quote q;
        if (!ApiMember::Has(json, u"quote") || !ApiMember::ReadString(json, u"quote", q.quote) ||
            !ApiMember::ReadInt(json, u"id", q.id) ||
            !ApiMember::ReadInt(json, u"favorites", q.favorites))
            return std::nullopt;
        return q;
    }
};

} // namespace client
