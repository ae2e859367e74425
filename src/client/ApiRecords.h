#pragma once

#include <QJsonObject>
#include <QString>

#include <cstdint>

namespace client {

// The answer of the version call, read by member name: members the record lacks are
// ignored, members the answer lacks keep their defaults.
struct VersionOject {
    std::int32_t id = 0;
    std::int32_t number = 0;
    QString last_update;

    static VersionOject FromJson(const QJsonObject& json)
    {
        VersionOject v;
        v.id = json.value(u"id").toInt(v.id);
        v.number = json.value(u"number").toInt(v.number);
        v.last_update = json.value(u"last_update").toString(v.last_update);
        return v;
    }
};

// One element of the quote list's answer.
struct Quote {
    std::int32_t id = 0;
    QString quote;
    std::int32_t favorites = 0;

    static Quote FromJson(const QJsonObject& json)
    {
        Quote q;
        q.id = json.value(u"id").toInt(q.id);
        q.quote = json.value(u"quote").toString(q.quote);
        q.favorites = json.value(u"favorites").toInt(q.favorites);
        return q;
    }
};

} // namespace client
