#include "FormEncoding.h"

#include <string_view>

namespace client {

namespace {

bool keepsAsIs(unsigned char byte)
{
    // Control bytes, the space and everything past ASCII are escaped, and so are these
    // signs; letters, digits and ( ) * - . _ ~ stay as they are.
    static constexpr std::string_view escaped = "@&;:<>=?\"'/\\!#%+$,{}|^[]`";
    return byte >= 33 && byte <= 126 && escaped.find(char(byte)) == std::string_view::npos;
}

} // namespace

QByteArray FormEncoding::EncodeComponent(const QString& text)
{
    static constexpr char hex[] = "0123456789abcdef";
    const QByteArray utf8 = text.toUtf8();
    QByteArray out;
    out.reserve(utf8.size() * 3);
    for (char c : utf8) {
        const auto byte = static_cast<unsigned char>(c);
        if (keepsAsIs(byte)) {
            out += c;
        } else {
            out += '%';
            out += hex[byte >> 4];
            out += hex[byte & 0x0f];
        }
    }
    return out;
}

QByteArray FormEncoding::Encode(const QList<QPair<QString, QString>>& fields)
{
    QByteArray body;
    for (const auto& [name, value] : fields) {
        if (!body.isEmpty())
            body += '&';
        body += EncodeComponent(name) + '=' + EncodeComponent(value);
    }
    return body;
}

} // namespace client
