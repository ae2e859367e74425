#pragma once

#include <QList>
#include <QString>

#include <optional>
#include <string_view>
#include <utility>

namespace server {

// application/x-www-form-urlencoded, decoded as browsers and the common libraries decode it:
// "+" is a space, "%hh" a byte in either letter case, a "%" not followed by two hex digits
// stays as it is, empty pieces between "&" are skipped. The bytes must then be UTF-8 without
// NUL characters; otherwise there is no form.
class FormDecoder {
public:
    using Fields = QList<std::pair<QString, QString>>;

    static std::optional<Fields> Decode(std::string_view body);

private:
    static std::optional<QString> DecodeComponent(std::string_view text);
};

} // namespace server
