// tovi-data: shows and writes the app's stored files as JSON.
//
//   tovi-data dump FILE    prints {"class": ..., "value": {...}} for the file's record
//   tovi-data write FILE   reads that JSON from standard input and writes FILE
//   tovi-data search KEYWORD [--data-dir DIR]
//                          prints the stored quotes that hold KEYWORD, one a line, matched
//                          as the app's search does (letter case and Romanian diacritics
//                          ignored); DIR is the app's data folder unless given
//   tovi-data --help       says so

#include "CommonVariables.h"
#include "RecordJson.h"
#include "nrbf/RecordFile.h"
#include "records/Categories.h"
#include "records/FavoritesList.h"
#include "records/ObsoleteRecords.h"
#include "records/PersonalData.h"
#include "records/Quotes.h"
#include "search/StringHelper.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QLocale>
#include <QSaveFile>
#include <QStandardPaths>

#include <cstdio>
#include <tuple>

namespace {

using namespace core;

using KnownRecords = std::tuple<PersonalData, Quotes, FavoritesList, Categories,
                                Obsolete::Favorites, Obsolete::UserData>;

// Calls action.template operator()<T>() for the record class of that name; false if unknown.
template <class Action>
bool withRecordClass(QStringView className, Action&& action)
{
    return std::apply(
        [&](auto... records) {
            return ((decltype(records)::ClassName == className
                         ? (action.template operator()<decltype(records)>(), true)
                         : false) ||
                    ...);
        },
        KnownRecords{});
}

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
    if (document.isNull())
        return failWith(QStringLiteral("standard input is not JSON: ") + parseError.errorString());
    const QJsonObject root = document.object();
    const QString className = root.value(u"class").toString();
    if (!root.value(u"value").isObject())
        return failWith(QStringLiteral("the JSON needs \"class\" and an object \"value\""));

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

    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit())
        return failWith(path + u": " + file.errorString());
    return 0;
}

constexpr const char* Usage =
    "Usage: tovi-data dump FILE\n"
    "   or: tovi-data write FILE < record.json\n"
    "   or: tovi-data search KEYWORD [--data-dir DIR]\n"
    "\n"
    "dump prints the record FILE holds as JSON: {\"class\": ..., \"value\": {...}}.\n"
    "write reads such JSON and writes FILE; every member of the record must be\n"
    "there, under its exact name, or nothing is written.\n"
    "search prints the stored quotes that hold KEYWORD, one a line, as the app's\n"
    "search finds them; DIR is the app's data folder unless given.\n";

// The app's own data folder, as the app finds it.
QString appDataFolder()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + u"/tovi";
}

int searchQuotes(const QStringList& args)
{
    QString keyword;
    QString folder = appDataFolder();
    bool haveKeyword = false;
    for (qsizetype i = 0; i < args.size(); ++i) {
        if (args[i] == u"--data-dir" && i + 1 < args.size()) {
            folder = args[++i];
        } else if (!haveKeyword) {
            keyword = args[i];
            haveKeyword = true;
        } else {
            return failWith(u"unexpected argument \"" + args[i] + u'"');
        }
    }
    if (!haveKeyword || keyword.isEmpty())
        return failWith(QStringLiteral("search needs a keyword"));
    const QString path = folder + u'/' + CommonVariables::QuotesListPathFile;
    if (!QFileInfo(path).isFile())
        return failWith(path + u": no stored quote list there");
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return failWith(path + u": " + file.errorString());
    // The app's own search, on the file's bytes.
    const Result<QStringList> found =
        search::StringHelper::SearchStoredQuotes(file.readAll(), QLocale().toLower(keyword));
    if (!found)
        return failWith(path + u": " + found.GetError().ToString());
    for (const QString& quote : found.Value())
        std::fputs(qUtf8Printable(quote + u'\n'), stdout);
    return 0;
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
    std::fputs(Usage, stderr);
    return 2;
}
