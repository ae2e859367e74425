/*
 * Turns a form body into a checked submission, or into one line that tells the sender what to
 * change. The body is decoded into name and value pairs, the known names are copied into the form,
 * and then control characters, the e-mail and the quote are checked in that order. The first
 * failure ends the work and sets the reason, which is left untouched on success.
 */
#include "SubmissionForm.h"

#include "FormDecoder.h"

#include <CommonVariables.h>
#include <TextRules.h>

#include <array>

namespace server {

namespace {

bool IsLineBreakAt(const QString& text, qsizetype i)
{
    // A CR counts only with an LF right after it; that LF is then accepted on its own at the next
    // index.
    return text[i] == u'\n' || (text[i] == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n');
}

} // namespace

bool SubmissionForm::IsTerminalControl(char16_t c)
{
    // One UTF-16 unit is enough to decide: no range touches the surrogates, so characters such as
    // emoji pass. A tab is below 0x20 and is refused, even in the quote.
    return c < 0x20 || (c >= 0x7f && c <= 0x9f) || c == 0x061c || c == 0x200e || c == 0x200f ||
           (c >= 0x2028 && c <= 0x202e) || (c >= 0x2066 && c <= 0x2069);
}

bool SubmissionForm::HasControls(const QString& text, bool lineBreaksAllowed)
{
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (!IsTerminalControl(text[i].unicode()))
            continue;
        if (lineBreaksAllowed && IsLineBreakAt(text, i))
            continue;
        return true;
    }
    return false;
}

bool SubmissionForm::IsValidEmailInput(const QString& email)
{
    return email.size() > 4 && core::TextRules::IsValidMail(email);
}

bool SubmissionForm::IsValidQuoteInput(const QString& quote)
{
    // Units are not characters: three emoji of two units each reach 6.
    return quote.size() >= 6;
}

std::optional<SubmissionForm> SubmissionForm::Parse(std::string_view body, QString* reason)
{
    // On any failure reason is written without a null check, so the caller must pass a valid
    // pointer.
    const std::optional<FormDecoder::Fields> fields = FormDecoder::Decode(body);
    if (!fields) {
        *reason = QStringLiteral("Formularul nu este text UTF-8 valid.");
        return std::nullopt;
    }
    SubmissionForm form;
    // The pointers lead into the local form, and a name's index here is also its index in seen.
    const std::array<std::pair<QLatin1String, QString*>, 6> known = {{
        {QLatin1String("fullName"), &form.fullName},
        {QLatin1String("age"), &form.age},
        {QLatin1String("quote"), &form.quote},
        {QLatin1String("instagram"), &form.instagram},
        {QLatin1String("email"), &form.email},
        {QLatin1String("hashtag"), &form.hashtag},
    }};
    std::array<bool, 6> seen{};
    for (const auto& [name, value] : *fields) {
        for (std::size_t i = 0; i < known.size(); ++i) {
            // Names are compared exactly, and a field that matches none of the six is ignored.
            if (name != known[i].first)
                continue;
            // Two values for one field leave it open which one the sender meant.
            if (seen[i]) {
                *reason = QStringLiteral("Câmpul ") + name + QStringLiteral(" apare de două ori.");
                return std::nullopt;
            }
            // Kept apart from the text because an empty value counts as well: "age=&age=5" is
            // refused.
            seen[i] = true;
            *known[i].second = value;
        }
    }
    // What a reviewer reads must be what was sent: nothing that moves the cursor, recolours
    // the terminal or reorders the text. Only the quote may have line breaks.
    const std::array<std::pair<const QString*, QString>, 6> lines = {{
        {&form.fullName,
         QStringLiteral("Numele nu poate conține rânduri noi sau caractere de control.")},
        {&form.age,
         QStringLiteral("Vârsta nu poate conține rânduri noi sau caractere de control.")},
        {&form.quote, QStringLiteral("Citatul nu poate conține caractere de control.")},
        {&form.instagram, QStringLiteral("Contul de Instagram nu poate conține rânduri noi sau "
                                         "caractere de control.")},
        {&form.email, core::CommonVariables::Request_Fields_EmailError},
        {&form.hashtag,
         QStringLiteral("Hashtagul nu poate conține rânduri noi sau caractere de control.")},
    }};
    for (const auto& [value, message] : lines) {
        // The quote is recognised by its address, not its text, so another field with the same
        // content still may not have line breaks.
        if (HasControls(*value, value == &form.quote)) {
            *reason = message;
            return std::nullopt;
        }
    }
    // A field that was not sent is still empty here, so a missing e-mail or quote is refused by
    // these two checks, while the other four may be absent.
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
