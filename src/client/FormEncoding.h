#pragma once

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>

namespace client {

// The body of an HTML form as the app's server reads it: name=value pairs joined by "&",
// each encoded from its UTF-8 bytes with lowercase hexadecimal escapes.
class FormEncoding {
public:
    FormEncoding() = delete;

    static QByteArray Encode(const QList<QPair<QString, QString>>& fields);
    static QByteArray EncodeComponent(const QString& text);
};

} // namespace client
