#pragma once

#include <QString>

#include <optional>
#include <string_view>

namespace server {

// The six fields of a quote submission, untrimmed, as the sender typed them.
struct SubmissionForm {
    QString fullName;
    QString age;
    QString quote;
    QString instagram;
    QString email;
    QString hashtag;

    // Reads the form body; on failure reason holds one line for the sender.
    static std::optional<SubmissionForm> Parse(std::string_view body, QString* reason);

    // The app's own checks: the e-mail longer than 4 UTF-16 units and of the e-mail syntax,
    // the quote at least 6 units, both counted on the untrimmed text.
    static bool IsValidEmailInput(const QString& email);
    static bool IsValidQuoteInput(const QString& quote);

    // C0 and C1 controls, DEL, the line and paragraph separators and the bidirectional
    // marks, embeddings, overrides and isolates: what can change how a terminal shows a text.
    static bool IsTerminalControl(char16_t c);
    // Whether the text has one of them; lineBreaksAllowed lets LF and CR LF through.
    static bool HasControls(const QString& text, bool lineBreaksAllowed);

    friend bool operator==(const SubmissionForm&, const SubmissionForm&) = default;
};

} // namespace server
