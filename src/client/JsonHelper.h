#pragma once

#include <QByteArray>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QList>

#include <optional>

namespace client {

// Reads top-level JSON arrays into records. Only a real array of objects is read: anything
// else (an object, null, numbers in the array, broken text, an array with more text after
// it) has no result rather than an empty list.
class JsonHelper {
public:
    JsonHelper() = delete;

    template <class T>
    static std::optional<QList<T>> getJsonArray(const QByteArray& json)
    {
        // The body is parsed as it stands: pasted into a wrapping object, text after the
        // array (", \"array\": [...]") would become members of that object.
        QJsonParseError error{};
        const QJsonDocument document = QJsonDocument::fromJson(json, &error);
        if (error.error != QJsonParseError::NoError || !document.isArray())
            return std::nullopt;
        QList<T> result;
        const QJsonArray elements = document.array();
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
