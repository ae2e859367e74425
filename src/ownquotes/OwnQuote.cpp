/*
 * Converts one quote between its text and author pair and the single stored line, and measures it
 * against the submission limits. Cleaned builds the pair from raw input, Stored writes it as one
 * line and FromStored splits such a line again. Check measures the cleaned pair by way of Stored,
 * and TextOf words its result for the user.
 */
#include "OwnQuote.h"

#include "CommonVariables.h"
#include "SubmissionLimits.h"

#include <QStringList>

namespace ownquotes {

using core::CommonVariables;
using core::SubmissionLimits;

OwnQuote OwnQuote::Cleaned(const QString& text, const QString& author)
{
    QString plain = text;
    // "\r\n" has to go first: the next replacement would otherwise turn its "\r" into a second
    // line break.
    plain.replace(QStringLiteral("\r\n"), QStringLiteral("\n"))
        .replace(u'\r', u'\n')
        .replace(u'@', u'\n');
    QStringList lines = plain.split(u'\n');
    for (QString& line : lines)
        line = line.trimmed();
    OwnQuote quote;
    quote.text = lines.join(u'\n').trimmed();
    // An "@" in the author would be a line break once stored.
    quote.author = QString(author).replace(u'@', u' ').simplified();
    // Stored, a line of the text opened by "— " marks an author as every quote's does: taken
    // as the author, so that the quote reads back as it is shown.
    const qsizetype mark = quote.text.lastIndexOf(QStringLiteral("\n— "));
    // `mark` is -1 when no line opens with the dash. "A\n— B" gives 1, so the text becomes "A" and
    // the author, past the mark's three characters, "B". An author given separately wins, and such
    // a line then stays in the text.
    if (quote.author.isEmpty() && mark > 0) {
        quote.author = quote.text.mid(mark + 3).replace(u'\n', u' ').simplified();
        quote.text = quote.text.left(mark).trimmed();
    }
    return quote;
}

OwnQuote OwnQuote::FromStored(const QString& stored)
{
    OwnQuote quote;
    // The last mark counts, as the text may hold such lines of its own. "A@B@— C" is cut at 3 into
    // "A\nB" and "C"; a mark at 0 has no text before it, so the whole stays text.
    const qsizetype cut = stored.lastIndexOf(AuthorMark);
    quote.text = cut > 0 ? stored.left(cut) : stored;
    quote.text.replace(u'@', u'\n');
    if (cut > 0)
        quote.author = stored.mid(cut + AuthorMark.size());
    return quote;
}

QString OwnQuote::Stored() const
{
    QString stored = text;
    stored.replace(u'\n', u'@');
    if (!author.isEmpty())
        stored += AuthorMark + author;
    return stored;
}

OwnQuote::Problem OwnQuote::Check() const
{
    if (text.isEmpty())
        return Problem::Empty;
    if (text.size() < SubmissionLimits::QuoteMinLength)
        return Problem::TooShort;
    // Tested before the total length, so that an overlong author is named as the cause.
    if (author.size() > SubmissionLimits::FullNameMaxLength)
        return Problem::AuthorTooLong;
    // The stored form is measured, so the mark's three characters and the author count too.
    if (Stored().size() > SubmissionLimits::QuoteMaxLength)
        return Problem::TooLong;
    return Problem::None;
}

QString OwnQuote::TextOf(Problem problem)
{
    switch (problem) {
    case Problem::None:
        return {};
    case Problem::Empty:
    case Problem::TooShort:
        return CommonVariables::Request_Fields_QuoteError;
    case Problem::TooLong:
        return CommonVariables::Request_QuoteTooLong.arg(SubmissionLimits::QuoteMaxLength);
    case Problem::AuthorTooLong:
        return QStringLiteral("Numele autorului este prea lung: poate avea cel mult %1 de "
                              "caractere.")
            .arg(SubmissionLimits::FullNameMaxLength);
    }
    return {};
}

} // namespace ownquotes
