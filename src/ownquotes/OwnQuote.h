#pragma once

#include <QString>

namespace ownquotes {

// One of the user's own quotes: its text, with real line breaks, and an optional author.
// Stored, it is a quote like those of the server's list: "@" for each line break and the
// author on a last line opened by "— ", which the home page, the pictures and the
// notifications show apart under the quote.
struct OwnQuote {
    QString text;
    QString author;

    static inline const QString AuthorMark = QStringLiteral("@— ");

    // Trimmed as the submission form's inputs are: no blanks around the text, the author or
    // any of the text's lines, Windows line ends made plain ones, "@" taken for a line break.
    // Without an author, a line of the text opened by "— " and what follows it are the
    // author, as the home page would show them.
    static OwnQuote Cleaned(const QString& text, const QString& author);
    static OwnQuote FromStored(const QString& stored);
    QString Stored() const;

    enum class Problem { None, Empty, TooShort, TooLong, AuthorTooLong };
    // Against the limits of the submission form: the text must fit its quote input, author
    // line included, so that the quote can also be sent for review; the author its name input.
    Problem Check() const;
    // What the user is told of a problem, in the form's words.
    static QString TextOf(Problem problem);

    friend bool operator==(const OwnQuote&, const OwnQuote&) = default;
};

} // namespace ownquotes
