/*
 * Turns a quote list into the JSON answers for the version and the quotes, each with a gzip copy
 * and entity tags. Build makes the JSON and passes it through Represent; the result is handed out
 * as const and can be shared by many readers. Export writes the same bytes to files, for serving
 * them without this program.
 */
#include "ReadAnswers.h"

#include "Gzip.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QSaveFile>

namespace server {

namespace {

void AppendJsonString(std::string& out, const QString& text)
{
    static constexpr char Hex[] = "0123456789abcdef";
    const QByteArray utf8 = text.toUtf8();
    out += '"';
    for (const char c : utf8) {
        // Where char is signed, UTF-8 bytes from 0x80 up are negative and would pass for control
        // characters without the cast.
        const auto byte = static_cast<unsigned char>(c);
        if (c == '"' || c == '\\') {
            out += '\\';
            out += c;
        } else if (byte < 0x20) {
            out += "\\u00";
            out += Hex[byte >> 4];
            out += Hex[byte & 0xF];
        } else {
            out += c;
        }
    }
    out += '"';
}

// Twelve bytes of the digest give 24 hex digits. The quotation marks belong to the tag, and the
// suffix stands inside them.
std::string EntityTag(std::string_view body, std::string_view suffix)
{
    const QByteArray digest =
        QCryptographicHash::hash(QByteArrayView(body.data(), static_cast<qsizetype>(body.size())),
                                 QCryptographicHash::Sha256);
    return '"' + digest.first(12).toHex().toStdString() + std::string(suffix) + '"';
}

Representation Represent(std::string body)
{
    Representation answer;
    // Compression and both tags need the text, so the move into answer.body comes last. The gzip
    // tag also hashes the plain body, and its suffix keeps the two encodings apart.
    answer.gzip = Gzip(body);
    answer.etag = EntityTag(body, "");
    answer.gzipEtag = EntityTag(body, "-gz");
    answer.body = std::move(body);
    return answer;
}

bool WriteWhole(const QString& path, const std::string& bytes, QString* error)
{
    // QSaveFile writes to a temporary file and renames it on commit, so after a failure the old
    // file is still there whole.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) ||
        file.write(bytes.data(), static_cast<qint64>(bytes.size())) !=
            static_cast<qint64>(bytes.size()) ||
        !file.commit()) {
        *error = path + QStringLiteral(": ") + file.errorString();
        return false;
    }
    // For any web server that serves the folder.
    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup |
                                    QFile::ReadOther);
    return true;
}

} // namespace

std::string ReadAnswers::VersionJson(const ListVersion& version)
{
    std::string out =
        "{\"id\":1,\"number\":" + std::to_string(version.number) + ",\"last_update\":";
    AppendJsonString(out, version.lastUpdate);
    out += '}';
    return out;
}

std::string ReadAnswers::QuotesJson(const std::vector<StoredQuote>& quotes)
{
    std::string out;
    // A guess of 120 bytes per quote plus the two brackets: 1000 quotes reserve 120,002 bytes.
    // Longer texts just make the string grow.
    out.reserve(quotes.size() * 120 + 2);
    out += '[';
    for (std::size_t i = 0; i < quotes.size(); ++i) {
        if (i > 0)
            out += ',';
        out += "{\"id\":" + std::to_string(quotes[i].id) + ",\"quote\":";
        AppendJsonString(out, quotes[i].text);
        out += ",\"favorites\":" + std::to_string(quotes[i].favorites) + '}';
    }
    out += ']';
    return out;
}

std::shared_ptr<const ReadAnswers> ReadAnswers::Build(const QuoteList& list)
{
    auto answers = std::make_shared<ReadAnswers>();
    answers->version = list.version;
    answers->quoteCount = list.quotes.size();
    answers->versionAnswer = Represent(VersionJson(list.version));
    answers->quotesAnswer = Represent(QuotesJson(list.quotes));
    return answers;
}

// Stops at the first file that fails; files written before it stay replaced.
bool ReadAnswers::Export(const QString& dir, QString* error) const
{
    const QDir api(QDir(dir).filePath(QStringLiteral("api")));
    if (!api.mkpath(QStringLiteral("."))) {
        *error = QStringLiteral("cannot create ") + api.path();
        return false;
    }
    // The execute bits let other users enter the folders, without which the readable files inside
    // could not be reached.
    const auto listable = QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner |
                          QFile::ReadGroup | QFile::ExeGroup | QFile::ReadOther | QFile::ExeOther;
    QFile::setPermissions(dir, listable);
    QFile::setPermissions(api.path(), listable);
    // The list before its version: a client that sees the new number finds the new list.
    return WriteWhole(api.filePath(QStringLiteral("quotes")), quotesAnswer.body, error) &&
           WriteWhole(api.filePath(QStringLiteral("quotes.gz")), quotesAnswer.gzip, error) &&
           WriteWhole(api.filePath(QStringLiteral("version")), versionAnswer.body, error) &&
           WriteWhole(api.filePath(QStringLiteral("version.gz")), versionAnswer.gzip, error);
}

} // namespace server
