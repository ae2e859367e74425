// libFuzzer target for the server's reading of a submission form. Any body must either be
// refused with one line for the sender, or give a form that passes the app's own checks and
// holds, for each of its fields, the one value the body gave that name (empty when none).
// On any text, an e-mail that passes has an at sign.

#include "FormDecoder.h"
#include "SubmissionForm.h"

#include <array>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

namespace {

using server::FormDecoder;
using server::SubmissionForm;

[[noreturn]] void failed(const char* what, std::string_view body)
{
    const QByteArray bytes(body.data(), qsizetype(body.size()));
    std::fprintf(stderr, "fuzz_submission: %s: %s\n", what, bytes.toPercentEncoding().constData());
    std::abort();
}

void checkAccepted(const SubmissionForm& form, std::string_view body)
{
    if (!SubmissionForm::IsValidEmailInput(form.email) ||
        !SubmissionForm::IsValidQuoteInput(form.quote))
        failed("a form that fails the app's checks is taken", body);
    const std::optional<FormDecoder::Fields> fields = FormDecoder::Decode(body);
    if (!fields)
        failed("a form is taken from a body that does not decode", body);
    const std::array<std::pair<QLatin1StringView, const QString*>, 6> known = {{
        {QLatin1StringView("fullName"), &form.fullName},
        {QLatin1StringView("age"), &form.age},
        {QLatin1StringView("quote"), &form.quote},
        {QLatin1StringView("instagram"), &form.instagram},
        {QLatin1StringView("email"), &form.email},
        {QLatin1StringView("hashtag"), &form.hashtag},
    }};
    for (const auto& [name, value] : known) {
        qsizetype times = 0;
        QString given;
        for (const auto& field : *fields) {
            if (field.first == name) {
                ++times;
                given = field.second;
            }
        }
        if (times > 1)
            failed("a form with a field given twice is taken", body);
        if (*value != given)
            failed("a field of the form is not the value the body gave it", body);
    }
}

// The e-mail rule on any text, the bytes taken as UTF-8 and as UTF-16.
void checkMailRule(const std::uint8_t* data, std::size_t size)
{
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    std::u16string units(size / 2, u'\0');
    std::memcpy(units.data(), data, units.size() * 2);
    const QString utf8 = QString::fromUtf8(bytes.data(), qsizetype(bytes.size()));
    const QString utf16 = QString::fromUtf16(units.data(), qsizetype(units.size()));
    for (const QString& text : {utf8, utf16}) {
        if (SubmissionForm::IsValidEmailInput(text) && !text.contains(u'@'))
            failed("an e-mail without an at sign passes", bytes);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view body(reinterpret_cast<const char*>(data), size);
    QString reason;
    const std::optional<SubmissionForm> form = SubmissionForm::Parse(body, &reason);
    if (form)
        checkAccepted(*form, body);
    else if (reason.isEmpty() || reason.contains(u'\n') || reason.contains(u'\r'))
        failed("a refusal without one line of reason", body);
    checkMailRule(data, size);
    return 0;
}
