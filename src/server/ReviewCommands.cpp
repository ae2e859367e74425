/*
 * Carries out the operator's commands: importing a quote file, exporting the read answers, and
 * listing or deciding on submissions. Each command works through a store on the given database,
 * prints results to stdout and errors or warnings to stderr, and returns 0 for success, 1 for
 * failure or 2 for wrong usage. Text that came with a submission passes through Visible before it
 * is printed.
 */
#include "ReviewCommands.h"

#include "QuoteStore.h"
#include "ReadAnswers.h"
#include "SubmissionForm.h"
#include "SubmissionStore.h"

#include <FileManager.h>

#include <QDateTime>
#include <QFile>
#include <QStringDecoder>

#include <cstdio>

namespace server {

namespace {

// Writes by length and not through a format string, so percent signs in the text have no effect.
void Print(const QString& text)
{
    const QByteArray bytes = text.toUtf8() + '\n';
    std::fwrite(bytes.constData(), 1, static_cast<std::size_t>(bytes.size()), stdout);
}

void PrintError(const QString& text)
{
    const QByteArray bytes = "tovi-server: " + text.toUtf8() + '\n';
    std::fwrite(bytes.constData(), 1, static_cast<std::size_t>(bytes.size()), stderr);
}

QString Time(qint64 msecs)
{
    return QDateTime::fromMSecsSinceEpoch(msecs, Qt::UTC).toString(Qt::ISODate);
}

// The text with every character that could act on the reviewer's terminal written out as
// <U+XXXX>, so that what is shown is what was sent. A line break (LF or CR LF) stays one when
// lineBreaks is set and becomes ␤ otherwise.
QString Visible(const QString& text, bool lineBreaks)
{
    QString out;
    // Works on UTF-16 units, one at a time. Units that IsTerminalControl does not flag are copied
    // as they are.
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text[i].unicode();
        if (!SubmissionForm::IsTerminalControl(c)) {
            out += text[i];
            continue;
        }
        // CR LF counts as one break, so the line feed is skipped here; otherwise it would be shown
        // as a second one. A carriage return alone falls through to the last step and becomes
        // <U+000D>.
        if (c == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n') {
            ++i;
            out += lineBreaks ? QStringLiteral("\r\n") : QStringLiteral("␤");
            continue;
        }
        if (c == u'\n') {
            out += lineBreaks ? u'\n' : u'␤';
            continue;
        }
        out +=
            QStringLiteral("<U+%1>").arg(static_cast<uint>(c), 4, 16, QLatin1Char('0')).toUpper();
    }
    return out;
}

// One submission stays one line.
QString OneLine(const QString& text, qsizetype most)
{
    // The length is measured after the escapes are written out, since they widen the text. With a
    // limit of 80, a text of 81 units becomes its first 79 and the ellipsis.
    const QString visible = Visible(text, false);
    return visible.size() > most ? visible.first(most - 1) + u'…' : visible;
}

// For values on a line of their own: a line break inside one becomes a visible sign and cannot
// pass for the start of the next field.
QString Field(const QString& text)
{
    return Visible(text, false);
}

} // namespace

// An empty list comes back both for text that is not UTF-8 and for a file without quotes; only the
// first sets error, so callers must look at it.
QStringList ReadQuoteText(const QByteArray& bytes, QString* error)
{
    // The whole file is decoded in one call, so no later call could complete a sequence cut off at
    // the end.
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = decoder.decode(bytes);
    if (decoder.hasError()) {
        *error = QStringLiteral("the file is not UTF-8 text");
        return {};
    }
    if (text.startsWith(QChar(0xFEFF)))
        text.remove(0, 1);
    // Only one line feed is taken off. A file ending in two keeps the other, and with it an empty
    // last line.
    if (text.endsWith(u'\n'))
        text.chop(1);
    QStringList quotes = core::FileManager::SplitQuoteText(text);
    // An empty file, or one with just a line feed, must count as no quotes whatever the split
    // returns for empty text.
    if (text.isEmpty())
        quotes.clear();
    return quotes;
}

// Checks the whole file before it touches the database, so an unreadable, wrongly encoded or empty
// file leaves the published list alone.
int ImportQuotes(Database& db, const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        PrintError(path + QStringLiteral(": ") + file.errorString());
        return 1;
    }
    QString error;
    const QStringList quotes = ReadQuoteText(file.readAll(), &error);
    if (!error.isEmpty()) {
        PrintError(path + QStringLiteral(": ") + error);
        return 1;
    }
    if (quotes.isEmpty()) {
        PrintError(path + QStringLiteral(": no quotes; the published list stays as it is"));
        return 1;
    }
    // These are only warnings; the import goes on with the quotes as they stand. The index is
    // raised by one to give the line number in the file.
    for (qsizetype i = 0; i < quotes.size(); ++i) {
        if (quotes[i].isEmpty())
            PrintError(
                QStringLiteral("warning: line %1 is empty: it becomes an empty quote").arg(i + 1));
        else if (quotes[i].endsWith(u'\r'))
            PrintError(QStringLiteral("warning: line %1 ends with a carriage return, which "
                                      "stays part of the quote")
                           .arg(i + 1));
    }
    const std::optional<ListVersion> version = QuoteStore(db).Replace(quotes);
    if (!version) {
        PrintError(QStringLiteral("import failed: ") + db.LastError());
        return 1;
    }
    Print(
        QStringLiteral("imported %1 quotes as version %2").arg(quotes.size()).arg(version->number));
    return 0;
}

int ExportAnswers(Database& db, const QString& dir)
{
    // The list and its version come from a single Read, so the exported files and the message
    // below speak of the same version.
    const std::optional<QuoteList> list = QuoteStore(db).Read();
    if (!list) {
        PrintError(QStringLiteral("cannot read the list: ") + db.LastError());
        return 1;
    }
    QString error;
    if (!ReadAnswers::Build(*list)->Export(dir, &error)) {
        PrintError(QStringLiteral("export failed: ") + error);
        return 1;
    }
    Print(QStringLiteral("exported version %1 with %2 quotes to %3")
              .arg(list->version.number)
              .arg(list->quotes.size())
              .arg(dir));
    return 0;
}

// The first word is the action, "list" if there is none; the other actions take exactly one ID.
// The all flag matters only to the list.
int ReviewSubmissions(Database& db, const QStringList& words, bool all)
{
    SubmissionStore store(db);
    const QString action = words.value(0, QStringLiteral("list"));
    if (action == QLatin1String("list")) {
        // No value means the query failed, while an empty list is a normal result and still
        // returns 0.
        const auto rows = store.List(all);
        if (!rows) {
            PrintError(db.LastError());
            return 1;
        }
        // The four texts go into one arg call, which fills their places in a single pass. Chained
        // calls would replace a "%5" that a sender wrote into a quote.
        for (const Submission& row : *rows)
            Print(QStringLiteral("%1\t%2\t%3\t%4\t%5")
                      .arg(row.id)
                      .arg(Time(row.receivedAt), Field(row.state), Field(row.sender),
                           OneLine(row.form.quote, 80)));
        if (rows->empty())
            Print(all ? QStringLiteral("no submissions") : QStringLiteral("no new submissions"));
        return 0;
    }
    bool ok = false;
    const qint64 id = words.value(1).toLongLong(&ok);
    // A missing ID reads as empty text and fails the conversion, so "approve", "approve x" and
    // "approve 3 4" all end here. This comes before the action is checked, so an unknown action
    // without an ID also gets the usage line.
    if (words.size() != 2 || !ok) {
        PrintError(QStringLiteral("usage: tovi-server submissions [list|show ID|approve ID|"
                                  "reject ID]"));
        return 2;
    }
    if (action == QLatin1String("show")) {
        const std::optional<Submission> row = store.Find(id);
        if (!row) {
            PrintError(QStringLiteral("no submission %1").arg(id));
            return 1;
        }
        Print(QStringLiteral("id: %1\nreceived: %2\nstate: %3\nsender: %4\nfullName: %5\n"
                             "age: %6\nemail: %7\ninstagram: %8\nhashtag: %9")
                  .arg(row->id)
                  .arg(Time(row->receivedAt), Field(row->state), Field(row->sender),
                       Field(row->form.fullName), Field(row->form.age), Field(row->form.email),
                       Field(row->form.instagram), Field(row->form.hashtag)));
        // The quote is printed last because it keeps its real line breaks: nothing follows that
        // its lines could be confused with.
        Print(QStringLiteral("quote:\n") + Visible(row->form.quote, true));
        return 0;
    }
    if (action != QLatin1String("approve") && action != QLatin1String("reject")) {
        PrintError(QStringLiteral("unknown action ") + action);
        return 2;
    }
    // Only approve and reject get this far, so false means reject.
    const bool approve = action == QLatin1String("approve");
    switch (approve ? store.Approve(id) : store.Reject(id)) {
    case SubmissionStore::ReviewResult::Done:
        Print(approve ? QStringLiteral("submission %1 approved: the quote is published").arg(id)
                      : QStringLiteral("submission %1 rejected").arg(id));
        return 0;
    case SubmissionStore::ReviewResult::NotFound:
        PrintError(QStringLiteral("no submission %1").arg(id));
        return 1;
    // Deciding again is reported as a failure with exit code 1, so a script can tell it from a
    // decision that took effect.
    case SubmissionStore::ReviewResult::AlreadyReviewed:
        PrintError(QStringLiteral("submission %1 was already reviewed").arg(id));
        return 1;
    case SubmissionStore::ReviewResult::Failed:
        PrintError(db.LastError());
        return 1;
    }
    return 1;
}

} // namespace server
