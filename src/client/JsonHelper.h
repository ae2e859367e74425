#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QList>

#include <optional>

namespace client {

// Reads top-level JSON arrays into records. Only a real array of objects that are all
// records is read: anything else (an object, null, numbers in the array, an element the
// record refuses, broken text, an array with more text after it, more elements than asked
// for) has no result rather than an empty or partial list.
class JsonHelper {
public:
    JsonHelper() = delete;

    template <class T>
    static std::optional<QList<T>> getJsonArray(QByteArrayView json, qsizetype maxElements)
    {
        // Counted before parsing: a document holds every element in memory, so a body of
        // tiny elements would cost many times its size before the first one is looked at.
        if (ArrayElementsExceed(json, maxElements))
            return std::nullopt;
        // The body is parsed as it stands: pasted into a wrapping object, text after the
        // array (", \"array\": [...]") would become members of that object.
        QJsonParseError error{};
        const QJsonDocument document = QJsonDocument::fromJson(json.toByteArray(), &error);
        if (error.error != QJsonParseError::NoError || !document.isArray())
            return std::nullopt;
        QList<T> result;
        const QJsonArray elements = document.array();
        result.reserve(elements.size());
        for (const QJsonValue& element : elements) {
            if (!element.isObject())
                return std::nullopt;
            std::optional<T> record = T::FromJson(element.toObject());
            if (!record)
                return std::nullopt;
            result.append(*std::move(record));
        }
        return result;
    }

    // One JSON object, read by member name; nothing when the text is not an object or the
    // record refuses it.
    template <class T>
    static std::optional<T> getJsonObject(QByteArrayView json)
    {
        QJsonParseError error{};
        const QJsonDocument document = QJsonDocument::fromJson(json.toByteArray(), &error);
        if (error.error != QJsonParseError::NoError || !document.isObject())
            return std::nullopt;
        return T::FromJson(document.object());
    }

    // Whether the text, read as a JSON array, has more than `maxElements` elements at its top
    // level: the commas outside strings and nested values are counted. Whether the text is
    // JSON at all is left to the parser.
    static bool ArrayElementsExceed(QByteArrayView json, qsizetype maxElements)
    {
        qsizetype depth = 0;
        qsizetype separators = 0;
        bool inString = false;
        bool escaped = false;
        for (const char c : json) {
            if (inString) {
                if (escaped)
                    escaped = false;
                else if (c == '\\')
                    escaped = true;
                else if (c == '"')
                    inString = false;
                continue;
            }
            if (c == '"')
                inString = true;
            else if (c == '[' || c == '{')
                ++depth;
            else if (c == ']' || c == '}')
                --depth;
            else if (c == ',' && depth == 1 && ++separators >= maxElements)
                return true;
        }
        return false;
    }
};

} // namespace client
