// tovi-data: shows and writes the app's stored files as JSON.
//
//   tovi-data dump FILE    prints {"class": ..., "value": {...}} for the file's record
//   tovi-data write FILE   reads that JSON from standard input and writes FILE
//   tovi-data search KEYWORD [--data-dir DIR]
//                          prints the stored quotes that hold KEYWORD, one a line, matched
//                          as the app's search does (letter case and Romanian diacritics
//                          ignored), the user's own quotes after the list's; DIR is the
//                          app's data folder unless given
//   tovi-data import-own FILE [--data-dir DIR]
//                          adds the quotes of FILE (text, or CSV for a .csv name) to the
//                          user's own quotes and prints how many were added, skipped and
//                          refused; exits 1 when a line was refused, the rest still stored
//   tovi-data --help       says so

#include "CommonVariables.h"
#include "RecordJson.h"
#include "StoredFiles.h"
#include "nrbf/RecordFile.h"
#include "ownquotes/OwnQuotesImport.h"
#include "ownquotes/OwnQuotesSearch.h"
#include "records/Categories.h"
#include "records/FavoritesList.h"
#include "records/ObsoleteRecords.h"
#include "records/OwnQuotes.h"
#include "records/PersonalData.h"
#include "records/Quotes.h"
#include "search/StringHelper.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QLocale>
#include <QSaveFile>
#include <QStandardPaths>

#include <cstdio>
#include <optional>
#include <tuple>

namespace {

using namespace core;

using KnownRecords = std::tuple<PersonalData, Quotes, FavoritesList, Categories, OwnQuotes,
                                Obsolete::Favorites, Obsolete::UserData>;

// Calls action.template operator()<T>() for the record class of that name; false if unknown.
template <class Action>
bool withRecordClass(QStringView className, Action&& action)
{
    // The default-made records serve only to carry their types into the fold. The || stops at the
    // first match: for the second class in the tuple, the first term is false, the second runs the
    // action and gives true through the comma, and the other four are not evaluated. A new record
    // class becomes known to dump and write by joining KnownRecords.
    return std::apply(
        [&](auto... records) {
            return ((decltype(records)::ClassName == className
                         ? (action.template operator()<decltype(records)>(), true)
                         : false) ||
                    ...);
        },
        KnownRecords{});
}

// Returns the exit code 1, so a caller can report and leave in one statement; main keeps 2 for
// wrong usage.
int failWith(const QString& message)
{
    std::fprintf(stderr, "tovi-data: %s\n", qUtf8Printable(message));
    return 1;
}

int dump(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return failWith(path + u": " + file.errorString());
    const QByteArray bytes = file.readAll();
    // ReadRecord needs its type at compile time, so the class name is read from the same bytes
    // first and then picks the type.
    const Result<QString> className = nrbf::RootClassName(bytes);
    if (!className)
        return failWith(path + u": " + className.GetError().ToString());

    QString error;
    QJsonObject value;
    const bool known = withRecordClass(className.Value(), [&]<class T>() {
        Result<T> record = nrbf::ReadRecord<T>(bytes);
        if (record)
            value = RecordJson::ToJson(record.Value());
        else
            error = record.GetError().ToString();
    });
    // Two outcomes are kept apart: known is false when no class matched and nothing was read,
    // while a matched class that failed to read leaves known true and its reason in error.
    if (!known)
        return failWith(path + u": unknown record class " + className.Value());
    if (!error.isEmpty())
        return failWith(path + u": " + error);

    const QJsonObject document{{QStringLiteral("class"), className.Value()},
                               {QStringLiteral("value"), value}};
    const QByteArray json = QJsonDocument(document).toJson(QJsonDocument::Indented);
    std::fwrite(json.constData(), 1, std::size_t(json.size()), stdout);
    return 0;
}

int write(const QString& path)
{
    QFile input;
    if (!input.open(stdin, QIODevice::ReadOnly))
        return failWith(QStringLiteral("cannot read standard input"));
    QJsonParseError parseError;
    const QJsonDocument document = QJsonDocument::fromJson(input.readAll(), &parseError);
    // A parse error gives a null document. A JSON array passes here, but its object() is empty, so
    // the check of "value" below refuses it.
    if (document.isNull())
        return failWith(QStringLiteral("standard input is not JSON: ") + parseError.errorString());
    const QJsonObject root = document.object();
    // A missing or non-string class becomes an empty string here and is left to the class lookup
    // to refuse.
    const QString className = root.value(u"class").toString();
    if (!root.value(u"value").isObject())
        return failWith(QStringLiteral("the JSON needs \"class\" and an object \"value\""));

    // The whole record is converted to bytes in memory before the target is opened, so bad input
    // leaves an existing file as it was.
    QString error;
    QByteArray bytes;
    const bool known = withRecordClass(className, [&]<class T>() {
        Result<T> record = RecordJson::FromJson<T>(root.value(u"value").toObject());
        if (record)
            bytes = nrbf::WriteRecord(record.Value());
        else
            error = record.GetError().ToString();
    });
    if (!known)
        return failWith(u"unknown record class \"" + className + u'"');
    if (!error.isEmpty())
        return failWith(error);

    // QSaveFile writes to a temporary file and puts it in place at commit(). The || chain skips
    // the commit after a failed open or a short write, and the old file then stays.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit())
        return failWith(path + u": " + file.errorString());
    return 0;
}

constexpr const char* Usage =
    "Usage: tovi-data dump FILE\n"
    "   or: tovi-data write FILE < record.json\n"
    "   or: tovi-data search KEYWORD [--data-dir DIR]\n"
    "   or: tovi-data import-own FILE [--data-dir DIR]\n"
    "\n"
    "dump prints the record FILE holds as JSON: {\"class\": ..., \"value\": {...}}.\n"
    "write reads such JSON and writes FILE; every member of the record must be\n"
    "there, under its exact name, or nothing is written.\n"
    "search prints the stored quotes that hold KEYWORD, one a line, as the app's\n"
    "search finds them, the own quotes after the list's; DIR is the app's data\n"
    "folder unless given.\n"
    "import-own adds the quotes of FILE to the own quotes: plain UTF-8 text, one a\n"
    "line, an author after \" — \" or \" - \" at its end; or, for a .csv name, the\n"
    "columns text and author. Empty lines and quotes already there are skipped,\n"
    "lines too long or not UTF-8 refused; the exit status is 1 when one was.\n";

// The app's own data folder, as the app finds it.
QString appDataFolder()
{
    // GenericDataLocation does not include the application name, so this tool's own name does not
    // enter the path.
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + u"/tovi";
}

// One argument and an optional --data-dir DIR, in any order; false after saying what is wrong.
bool argumentAndFolder(const QStringList& args, QString& argument, QString& folder)
{
    folder = appDataFolder();
    bool have = false;
    for (qsizetype i = 0; i < args.size(); ++i) {
        if (args[i] == u"--data-dir" && i + 1 < args.size()) {
            folder = args[++i];
        } else if (!have) {
            argument = args[i];
            have = true;
        } else {
            failWith(u"unexpected argument \"" + args[i] + u'"');
            return false;
        }
    }
    return true;
}

// The own quotes of the data folder: none when there is no file, nothing when it cannot be
// used (said why).
std::optional<QStringList> ownQuotesIn(const QString& folder)
{
    const QString path = folder + u'/' + CommonVariables::OwnQuotesPathFile;
    auto parsed = StoredFiles::Parse<OwnQuotes>(path);
    if (parsed.status == StoredFiles::ReadStatus::Missing)
        return QStringList();
    if (parsed.status != StoredFiles::ReadStatus::Loaded) {
        failWith(path + u": " + parsed.reason);
        return std::nullopt;
    }
    return std::move(parsed.record).Value().List;
}

int searchQuotes(const QStringList& args)
{
    QString keyword;
    QString folder;
    if (!argumentAndFolder(args, keyword, folder))
        return 1;
    if (keyword.isEmpty())
        return failWith(QStringLiteral("search needs a keyword"));
    const QString path = folder + u'/' + CommonVariables::QuotesListPathFile;
    if (!QFileInfo(path).isFile())
        return failWith(path + u": no stored quote list there");
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return failWith(path + u": " + file.errorString());
    const std::optional<QStringList> own = ownQuotesIn(folder);
    if (!own)
        return 1;
    // The app's own search, on the file's bytes, the own quotes after the stored ones.
    const QString lowered = QLocale().toLower(keyword);
    Result<QStringList> found =
        search::StringHelper::SearchStoredQuotes(file.readAll(), lowered, *own);
    if (!found)
        return failWith(path + u": " + found.GetError().ToString());
    for (const QString& quote : found.Value())
        std::fputs(qUtf8Printable(quote + u'\n'), stdout);
    return 0;
}

int importOwn(const QStringList& args)
{
    QString source;
    QString folder;
    if (!argumentAndFolder(args, source, folder))
        return 1;
    if (source.isEmpty())
        return failWith(QStringLiteral("import-own needs a file"));
    QByteArray bytes;
    QString reason;
    if (StoredFiles::ReadBytes(source, bytes, reason) != StoredFiles::ReadStatus::Loaded)
        return failWith(source + u": " +
                        (reason.isEmpty() ? QStringLiteral("no such file") : reason));

    std::optional<QStringList> own = ownQuotesIn(folder);
    if (!own)
        return 1;
    QStringList known = *own;
    const QString quotesPath = folder + u'/' + CommonVariables::QuotesListPathFile;
    auto stored = StoredFiles::Parse<Quotes>(quotesPath);
    if (stored.status == StoredFiles::ReadStatus::Loaded)
        known += stored.record.Value().List;
    else if (stored.status != StoredFiles::ReadStatus::Missing)
        return failWith(quotesPath + u": " + stored.reason);

    ownquotes::OwnQuotesImport import(known);
    const ownquotes::OwnQuotesImport::Plan plan =
        import.Read(bytes, ownquotes::OwnQuotesImport::FormatOf(source));
    if (!plan.added.isEmpty()) {
        OwnQuotes record;
        record.List = *own + plan.added;
        const QString path = folder + u'/' + CommonVariables::OwnQuotesPathFile;
        if (!QDir().mkpath(folder) ||
            !StoredFiles::WriteWhole(path, nrbf::WriteRecord(record), reason))
            return failWith(path + u": " + reason);
    }
    std::fputs(qUtf8Printable(ownquotes::OwnQuotesImport::Summary(plan) + u'\n'), stdout);
    if (plan.refused.isEmpty())
        return 0;
    for (const auto& refusal : plan.refused)
        std::fprintf(stderr, "%s:%d: %s\n", qUtf8Printable(source), refusal.line,
                     qUtf8Printable(refusal.reason));
    return 1;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() == 2 && (args[1] == u"--help" || args[1] == u"-h")) {
        std::fputs(Usage, stdout);
        return 0;
    }
    if (args.size() == 3 && args[1] == u"dump")
        return dump(args[2]);
    if (args.size() == 3 && args[1] == u"write")
        return write(args[2]);
    if (args.size() >= 3 && args[1] == u"search")
        return searchQuotes(args.mid(2));
    if (args.size() >= 3 && args[1] == u"import-own")
        return importOwn(args.mid(2));
    std::fputs(Usage, stderr);
    return 2;
}
