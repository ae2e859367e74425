#pragma once

#include <QByteArray>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QList>

#include <optional>

namespace client {

// Reads top-level JSON arrays into records, through a wrapping object with one member
// "array". Only a real array of objects is read: anything else (an object, null, numbers
// in the array, broken text) has no result rather than an empty list.
class JsonHelper {
public:
    JsonHelper() = delete;

    template <class T>
    static std::optional<QList<T>> getJsonArray(const QByteArray& json)
    {
        const QByteArray wrapped = "{ \"array\": " + json + "}";
        QJsonParseError error{};
        const QJsonDocument document = QJsonDocument::fromJson(wrapped, &error);
        if (error.error != QJsonParseError::NoError || !document.isObject())
            return std::nullopt;
        const QJsonValue array = document.object().value(u"array");
        if (!array.isArray())
            return std::nullopt;
        QList<T> result;
        const QJsonArray elements = array.toArray();
        result.reserve(elements.size());
        for (const QJsonValue& element : elements) {
            if (!element.isObject())
                return std::nullopt;
            result.append(T::FromJson(element.toObject()));
        }
        return result;
    }

    // One JSON object, read by member name; nothing when the text is not an object.
    template <class T>
    static std::optional<T> getJsonObject(const QByteArray& json)
    {
        QJsonParseError error{};
        const QJsonDocument document = QJsonDocument::fromJson(json, &error);
        if (error.error != QJsonParseError::NoError || !document.isObject())
            return std::nullopt;
        return T::FromJson(document.object());
    }
};

} // namespace client
