// libFuzzer target for the server's form decoder. Any bytes must either be refused or decode
// into fields that the app's own encoder writes back into a body that decodes to the same
// fields. The other way round, any texts the app may send (taken from the bytes, split at
// 0x01 into names and values) must reach the server exactly as they were typed.

#include "FormDecoder.h"
#include "client/FormEncoding.h"

#include <QStringDecoder>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string_view>

namespace {

using server::FormDecoder;

[[noreturn]] void failed(const char* what, const QByteArray& body)
{
    std::fprintf(stderr, "fuzz_form: %s: %s\n", what, body.toPercentEncoding().constData());
    std::abort();
}

QByteArray AppEncoded(const FormDecoder::Fields& fields)
{
    QList<QPair<QString, QString>> pairs;
    for (const auto& [name, value] : fields)
        pairs.append({name, value});
    return client::FormEncoding::Encode(pairs);
}

std::optional<FormDecoder::Fields> Decoded(const QByteArray& body)
{
    return FormDecoder::Decode(std::string_view(body.constData(), std::size_t(body.size())));
}

void checkDecoded(std::string_view body)
{
    const std::optional<FormDecoder::Fields> fields = FormDecoder::Decode(body);
    if (!fields)
        return;
    for (const auto& [name, value] : *fields) {
        if (name.contains(QChar(0)) || value.contains(QChar(0)))
            failed("a decoded field holds a NUL", QByteArray(body.data(), qsizetype(body.size())));
    }
    const QByteArray again = AppEncoded(*fields);
    if (Decoded(again) != fields)
        failed("decoded fields do not survive the app's encoding", again);
}

// The texts the app could send: valid UTF-8 without NUL, as its text fields hold them.
void checkAppFieldsArrive(std::string_view bytes)
{
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString text = utf8.decode(QByteArrayView(bytes.data(), qsizetype(bytes.size())));
    if (utf8.hasError() || text.contains(QChar(0)))
        return;
    const QStringList parts = text.split(QChar(1));
    FormDecoder::Fields sent;
    for (qsizetype i = 0; i < parts.size(); i += 2)
        sent.append({parts[i], i + 1 < parts.size() ? parts[i + 1] : QString()});
    const QByteArray body = AppEncoded(sent);
    const std::optional<FormDecoder::Fields> received = Decoded(body);
    if (!received)
        failed("the server refuses a form the app encoded", body);
    if (*received != sent)
        failed("the server reads other fields than the app sent", body);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    checkDecoded(bytes);
    checkAppFieldsArrive(bytes);
    return 0;
}
