/*
 * Decodes a form body into the six fields of a submission and checks it. Parse stops at the first
 * problem and leaves its text in reason; the e-mail is checked before the quote, so when both are
 * wrong the sender reads about the e-mail.
 */
#include "SubmissionForm.h"

#include "FormDecoder.h"

#include <CommonVariables.h>
#include <Extensions.h>

#include <array>

namespace server {

bool SubmissionForm::IsValidEmailInput(const QString& email)
{
    return email.size() > 4 && core::Extensions::IsValidMail(email);
}

bool SubmissionForm::IsValidQuoteInput(const QString& quote)
{
    return quote.size() >= 6;
}

std::optional<SubmissionForm> SubmissionForm::Parse(std::string_view body, QString* reason)
{
    const std::optional<FormDecoder::Fields> fields = FormDecoder::Decode(body);
    if (!fields) {
        *reason = QStringLiteral("Formularul nu este text UTF-8 valid.");
        return std::nullopt;
    }
    SubmissionForm form;
    // Ties each field name to the member it fills. The pointers lead into the local form, so the
    // table is of use only inside this call.
    const std::array<std::pair<QLatin1String, QString*>, 6> known = {{
        {QLatin1String("fullName"), &form.fullName},
        {QLatin1String("age"), &form.age},
        {QLatin1String("quote"), &form.quote},
        {QLatin1String("instagram"), &form.instagram},
        {QLatin1String("email"), &form.email},
        {QLatin1String("hashtag"), &form.hashtag},
    }};
    std::array<bool, 6> seen{};
    // Names not in the table are ignored. A field that is absent stays empty, which the checks
    // below refuse for the e-mail and the quote but accept for the other four.
    for (const auto& [name, value] : *fields) {
        for (std::size_t i = 0; i < known.size(); ++i) {
            if (name != known[i].first)
                continue;
            // Two values for one field leave it open which one the sender meant.
            if (seen[i]) {
                *reason = QStringLiteral("Câmpul ") + name + QStringLiteral(" apare de două ori.");
                return std::nullopt;
            }
            // Marked by name, not by value, so a second occurrence is refused even if the first
            // was empty.
            seen[i] = true;
            *known[i].second = value;
        }
    }
    if (!IsValidEmailInput(form.email)) {
        *reason = core::CommonVariables::Request_Fields_EmailError;
        return std::nullopt;
    }
    if (!IsValidQuoteInput(form.quote)) {
        *reason = core::CommonVariables::Request_Fields_QuoteError;
        return std::nullopt;
    }
    return form;
}

} // namespace server
