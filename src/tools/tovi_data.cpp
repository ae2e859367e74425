// tovi-data: shows and writes the app's stored files as JSON.
//
//   tovi-data dump FILE    prints {"class": ..., "value": {...}} for the file's record
//   tovi-data write FILE   reads that JSON from standard input and writes FILE
//   tovi-data --help       says so

#include "RecordJson.h"
#include "nrbf/RecordFile.h"
#include "records/Categories.h"
#include "records/FavoritesList.h"
#include "records/ObsoleteRecords.h"
#include "records/PersonalData.h"
#include "records/Quotes.h"

#include <QCoreApplication>
#include <QFile>
#include <QJsonDocument>
#include <QSaveFile>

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

constexpr const char* Usage = "usage: tovi-data dump FILE\n"
                              "       tovi-data write FILE < record.json\n"
                              "\n"
                              "dump prints the record FILE holds as JSON: {\"class\": ..., \"value\": {...}}.\n"
                              "write reads such JSON and writes FILE; every member of the record must be\n"
                              "there, under its exact name, or nothing is written.\n";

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
    std::fputs(Usage, stderr);
    return 2;
}
