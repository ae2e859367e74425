// libFuzzer target for the app's readers of its server's answers: the version object, the
// quote list and the gzip bodies they may come in. A list is taken only from a JSON array of
// objects, with one quote per element in its order, and a version only from a JSON object.
// Inflating never gives more than the cap, and gives back what was compressed.

#include "ApiRecords.h"
#include "JsonHelper.h"
#include "platform/WebClient.h"

#include <zlib.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace {

using namespace client;

[[noreturn]] void failed(const char* what, const QByteArray& bytes)
{
    std::fprintf(stderr, "fuzz_answers: %s: %s\n", what, bytes.toPercentEncoding().constData());
    std::abort();
}

// Small, so that the element cap is reached by inputs of the fuzzer's sizes too.
constexpr qsizetype MaxQuotes = 64;

void checkList(const QByteArray& body)
{
    const std::optional<QList<Quote>> quotes = JsonHelper::getJsonArray<Quote>(body, MaxQuotes);
    if (!quotes)
        return;
    QJsonParseError error{};
    const QJsonDocument document = QJsonDocument::fromJson(body, &error);
    if (error.error != QJsonParseError::NoError || !document.isArray())
        failed("a list is read from a body that is not a JSON array", body);
    const QJsonArray array = document.array();
    if (array.size() > MaxQuotes)
        failed("a list longer than the cap is read", body);
    if (array.size() != quotes->size())
        failed("the list read has another length than the array", body);
    for (qsizetype i = 0; i < array.size(); ++i) {
        if (!array[i].isObject() || (*quotes)[i].quote != array[i][u"quote"].toString())
            failed("a quote read is not the array's element", body);
    }
}

void checkVersion(const QByteArray& body)
{
    const std::optional<VersionOject> version = JsonHelper::getJsonObject<VersionOject>(body);
    if (!version)
        return;
    const QJsonDocument document = QJsonDocument::fromJson(body);
    if (!document.isObject())
        failed("a version is read from a body that is not a JSON object", body);
    if (version->number != document[u"number"].toInt(0))
        failed("the version read is not the answer's number", body);
}

QByteArray Gzipped(const QByteArray& data)
{
    z_stream stream{};
    // 16 + MAX_WBITS: the gzip wrapper, as a server sends it.
    if (deflateInit2(&stream, Z_DEFAULT_COMPRESSION, Z_DEFLATED, 16 + MAX_WBITS, 8,
                     Z_DEFAULT_STRATEGY) != Z_OK)
        std::abort();
    QByteArray out(qsizetype(deflateBound(&stream, uLong(data.size()))) + 32, '\0');
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.constData()));
    stream.avail_in = uInt(data.size());
    stream.next_out = reinterpret_cast<Bytef*>(out.data());
    stream.avail_out = uInt(out.size());
    if (deflate(&stream, Z_FINISH) != Z_STREAM_END)
        std::abort();
    out.resize(qsizetype(stream.total_out));
    deflateEnd(&stream);
    return out;
}

void checkInflate(const QByteArray& bytes)
{
    // A cap from the last byte, so that bodies larger and smaller than it are both tried.
    const qint64 cap = bytes.isEmpty() ? 0 : std::uint8_t(bytes.back()) * 4;
    platform::WebResponse response;
    response.contentEncoding = "gzip";
    response.body = bytes;
    if (const std::optional<QByteArray> inflated = platform::DecodedBody(response, cap);
        inflated && inflated->size() > cap)
        failed("inflating gives more than the cap", bytes);

    response.body = Gzipped(bytes);
    const std::optional<QByteArray> back = platform::DecodedBody(response, bytes.size());
    if (!back || *back != bytes)
        failed("a gzip body does not inflate to what was compressed", bytes);
    if (!bytes.isEmpty() && platform::DecodedBody(response, bytes.size() - 1))
        failed("a gzip body larger than the cap is taken", bytes);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    checkList(bytes);
    checkVersion(bytes);
    checkInflate(bytes);
    return 0;
}
