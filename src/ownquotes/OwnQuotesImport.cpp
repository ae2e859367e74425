/*
 * Turns the bytes of a file into a plan of quotes to add, entries skipped and lines refused,
 * storing nothing itself. Read cuts the bytes into lines or CSV records first and decodes each
 * piece afterwards, so invalid UTF-8 costs only the piece it stands in. Each decoded entry is
 * cleaned as an OwnQuote and goes through take, which checks it and compares its key with m_keys.
 * That set is shared with AddKnown and grows as quotes are accepted, so the outcome of a Read
 * depends on what the object has seen before.
 */
#include "OwnQuotesImport.h"

#include "SubmissionLimits.h"
#include "search/StringHelper.h"

#include <QStringDecoder>

namespace ownquotes {

namespace {

const QString NotUtf8 = QStringLiteral("nu este text UTF-8 valid");

// Left in place, these bytes would stand before the first CSV field's opening quote mark, which is
// recognised only at the very start of a field.
QByteArrayView withoutBom(QByteArrayView bytes)
{
    return bytes.startsWith("\xEF\xBB\xBF") ? bytes.sliced(3) : bytes;
}

bool decode(QByteArrayView bytes, QString& text)
{
    // Stateless makes a sequence cut off at the end of the piece an error instead of something to
    // be continued by a later call.
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    // The conversion runs when the result is assigned to the QString, so hasError() can only be
    // asked afterwards. On failure `text` may still have been written to.
    text = decoder.decode(bytes);
    return !decoder.hasError();
}

QString reasonOf(OwnQuote::Problem problem)
{
    using core::SubmissionLimits;
    switch (problem) {
    case OwnQuote::Problem::AuthorTooLong:
        return QStringLiteral("autorul are mai mult de %1 de caractere")
            .arg(SubmissionLimits::FullNameMaxLength);
    case OwnQuote::Problem::TooLong:
        return QStringLiteral("citatul are mai mult de %1 de caractere")
            .arg(SubmissionLimits::QuoteMaxLength);
    // Covers Empty as well as TooShort: a record with an author but no text ends here.
    default:
        return QStringLiteral("citatul are mai puțin de %1 caractere")
            .arg(SubmissionLimits::QuoteMinLength);
    }
}

// A line's author follows the last " — ", or else the last " - ", when both sides hold text.
OwnQuote splitLine(const QString& line)
{
    // The long dash is tried over the whole line before the hyphen: "A - B — C - D" gives the text
    // "A - B" and the author "C - D". Only the last place of each mark is tried; if one side is
    // blank there, the next mark has its turn.
    for (const QString& mark : {QStringLiteral(" — "), QStringLiteral(" - ")}) {
        const qsizetype cut = line.lastIndexOf(mark);
        if (cut <= 0)
            continue;
        const QString author = line.mid(cut + mark.size()).trimmed();
        const QString text = line.left(cut).trimmed();
        if (!author.isEmpty() && !text.isEmpty())
            return OwnQuote::Cleaned(text, author);
    }
    // Cleaned may still find an author here: a line in the stored form, "A@— B", is split by it.
    return OwnQuote::Cleaned(line, {});
}

// One CSV record: its fields' bytes and the line it starts on.
struct CsvRecord {
    int line = 0;
    QList<QByteArray> fields;
    // Set when the bytes end inside a quoted field, which can only happen to the last record.
    bool unterminated = false;
};

// RFC 4180: fields in double quotes may hold the separator, line breaks and doubled quotes.
// The bytes are split before they are decoded: every mark is ASCII, which no UTF-8
// sequence holds.
QList<CsvRecord> csvRecords(QByteArrayView bytes, char separator)
{
    QList<CsvRecord> records;
    // A record starts with one empty field, because the loop writes to fields.back() from its
    // first byte on.
    CsvRecord record{1, {QByteArray()}, false};
    int line = 1;
    bool quoted = false;
    bool wasQuoted = false;
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        const char c = bytes[i];
        QByteArray& field = record.fields.back();
        if (quoted) {
            // Skipping the second mark of a pair keeps it from closing the field: "a ""b""" is
            // read as a "b".
            if (c == '"' && i + 1 < bytes.size() && bytes[i + 1] == '"') {
                field += '"';
                ++i;
            } else if (c == '"') {
                quoted = false;
            } else {
                // Breaks inside a field count too, so that later records keep the line numbers of
                // the file.
                if (c == '\n')
                    ++line;
                field += c;
            }
            continue;
        }
        if (c == '"' && field.isEmpty() && !wasQuoted) {
            quoted = wasQuoted = true;
        } else if (c == separator) {
            record.fields.append(QByteArray());
            wasQuoted = false;
        } else if (c == '\n') {
            if (field.endsWith('\r'))
                field.chop(1);
            records.append(std::exchange(record, CsvRecord{++line, {QByteArray()}, false}));
            wasQuoted = false;
        } else {
            field += c;
        }
    }
    record.unterminated = quoted;
    // After a final line break the pending record is one empty field and no record at all. A lone
    // opening quote mark leaves the same empty field but is kept, so that Read can refuse it.
    if (record.fields.size() > 1 || !record.fields.front().isEmpty() || quoted)
        records.append(record);
    return records;
}

// Only recognises the header; it does not reorder columns, as Read takes the first field for the
// text and the second for the author. A first field "text" beside some other second value is a
// quote, not a header.
bool isHeader(const QStringList& fields)
{
    static const QStringList texts{QStringLiteral("text"), QStringLiteral("citat"),
                                   QStringLiteral("quote"), QStringLiteral("textul")};
    static const QStringList authors{QStringLiteral("author"), QStringLiteral("autor"),
                                     QStringLiteral("autorul")};
    if (fields.isEmpty() || !texts.contains(fields[0].trimmed().toLower()))
        return false;
    return fields.size() < 2 || authors.contains(fields[1].trimmed().toLower()) ||
           fields[1].trimmed().isEmpty();
}

} // namespace

OwnQuotesImport::Format OwnQuotesImport::FormatOf(const QString& fileName)
{
    return fileName.endsWith(u".csv", Qt::CaseInsensitive) ? Format::Csv : Format::Text;
}

OwnQuotesImport::OwnQuotesImport(const QStringList& known)
{
    AddKnown(known);
}

void OwnQuotesImport::AddKnown(const QStringList& known)
{
    m_keys.reserve(m_keys.size() + known.size());
    for (const QString& quote : known)
        m_keys.insert(KeyOf(quote));
}

QString OwnQuotesImport::KeyOf(const QString& stored)
{
    QString key;
    search::StringHelper::FoldLowered(stored, key);
    return key;
}

// Takes the first, middle and last unit, at 0, 2 and 4 for a length of 5, into separate 16-bit
// places and mixes in the length. Different keys can share a signature, so a match has to be
// confirmed by the key. The folding must stay in step with KeyOf, or equal quotes would no longer
// meet.
quint64 OwnQuotesImport::SignatureOf(QStringView stored)
{
    const qsizetype n = stored.size();
    if (n == 0)
        return 0;
    // A unit of the key at `i`: as the key folds it, or 0 for half of a pair, whose key unit
    // is also half of one.
    const auto unit = [&stored](qsizetype i) -> quint64 {
        const char16_t c = stored[i].unicode();
        return QChar::isSurrogate(c) ? 0
                                     : search::StringHelper::FoldUnit(char16_t(QChar::toLower(c)));
    };
    return (quint64(n) * 0x9E3779B97F4A7C15ull) ^ (unit(0) | unit(n / 2) << 16 | unit(n - 1) << 32);
}

// The order matters: a wholly empty entry is skipped before Check could refuse it, and a refused
// quote never enters m_keys. The key is taken from the stored form, so the author is part of the
// comparison.
void OwnQuotesImport::take(Plan& plan, int line, const OwnQuote& quote)
{
    if (quote.text.isEmpty() && quote.author.isEmpty()) {
        ++plan.skipped;
        return;
    }
    if (const OwnQuote::Problem problem = quote.Check(); problem != OwnQuote::Problem::None) {
        plan.refused.append({line, reasonOf(problem)});
        return;
    }
    const QString stored = quote.Stored();
    if (m_keys.contains(KeyOf(stored))) {
        ++plan.skipped;
        return;
    }
    // Makes a later repeat in the same file a duplicate, and also one in a further Read on this
    // object.
    m_keys.insert(KeyOf(stored));
    plan.added.append(stored);
}

OwnQuotesImport::Plan OwnQuotesImport::Read(QByteArrayView bytes, Format format)
{
    Plan plan;
    bytes = withoutBom(bytes);
    if (format == Format::Text) {
        int line = 0;
        qsizetype from = 0;
        while (from < bytes.size()) {
            ++line;
            qsizetype end = bytes.indexOf('\n', from);
            if (end < 0)
                end = bytes.size();
            QByteArrayView piece = bytes.sliced(from, end - from);
            from = end + 1;
            if (piece.endsWith('\r'))
                piece.chop(1);
            QString text;
            if (!decode(piece, text)) {
                plan.refused.append({line, NotUtf8});
                continue;
            }
            take(plan, line, splitLine(text));
        }
        return plan;
    }

    const qsizetype firstEnd = bytes.indexOf('\n');
    const QByteArrayView firstLine = bytes.first(firstEnd < 0 ? bytes.size() : firstEnd);
    // A comma anywhere in the first line wins: "text;autor" is split at ";", but "a, b;c" at ",".
    const char separator = firstLine.contains(';') && !firstLine.contains(',') ? ';' : ',';
    bool first = true;
    for (const CsvRecord& record : csvRecords(bytes, separator)) {
        QStringList fields;
        bool valid = true;
        for (const QByteArray& field : record.fields) {
            QString text;
            valid = valid && decode(field, text);
            fields.append(text);
        }
        if (!valid) {
            plan.refused.append({record.line, NotUtf8});
            // Only the first record that is not blank can be the header, and a refused one uses up
            // that chance.
            first = false;
            continue;
        }
        const bool blank = std::all_of(fields.cbegin(), fields.cend(),
                                       [](const QString& f) { return f.trimmed().isEmpty(); });
        if (first && !blank) {
            first = false;
            if (isHeader(fields))
                continue;
        }
        // An open quote mark takes in everything up to the end of the file, so the record is
        // refused whole, under the line it starts on.
        if (record.unterminated) {
            plan.refused.append(
                {record.line, QStringLiteral("are ghilimele deschise și neînchise")});
            continue;
        }
        take(plan, record.line,
             OwnQuote::Cleaned(fields.value(0), fields.size() > 1 ? fields[1] : QString()));
    }
    return plan;
}

namespace {

// Romanian puts "de" between number and noun from 20 on, unless the last two digits are 01 to 19:
// "19 citate", "20 de citate", "101 citate", "120 de citate".
QString counted(qsizetype n, const QString& one, const QString& many)
{
    if (n == 1)
        return QStringLiteral("1 ") + one;
    const qsizetype lastTwo = n % 100;
    const bool de = n >= 20 && !(lastTwo >= 1 && lastTwo <= 19);
    return QString::number(n) + (de ? QStringLiteral(" de ") : QStringLiteral(" ")) + many;
}

} // namespace

QString OwnQuotesImport::Summary(const Plan& plan)
{
    return counted(plan.added.size(), QStringLiteral("citat adăugat"),
                   QStringLiteral("citate adăugate")) +
           u", " + counted(plan.skipped, QStringLiteral("sărit"), QStringLiteral("sărite")) +
           u", " +
           counted(plan.refused.size(), QStringLiteral("refuzat"), QStringLiteral("refuzate"));
}

QString OwnQuotesImport::RefusedLines(const Plan& plan, int most)
{
    QStringList lines;
    for (const Refusal& refusal : plan.refused) {
        // The "…" comes only when a refusal is left over: with `most` at 10, ten refusals give ten
        // lines and eleven give ten and the "…".
        if (lines.size() == most) {
            lines.append(QStringLiteral("…"));
            break;
        }
        lines.append(QStringLiteral("Rândul %1: %2").arg(refusal.line).arg(refusal.reason));
    }
    return lines.join(u'\n');
}

} // namespace ownquotes
