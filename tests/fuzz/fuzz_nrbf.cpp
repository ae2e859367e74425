// libFuzzer target for the stored-file reader: any bytes must either be refused with an error
// at a byte inside them, or parse into a graph that binds (or refuses to bind) as every
// record. A record that binds must survive being written and read back unchanged. The same
// bytes, taken as one text, must decode alike on every path of the UTF-8 codec, and encode
// back to themselves when they are UTF-8. Read as a stream in small pieces, the bytes must
// give the same graph, or the same error at the same byte. The search on the bytes must find
// what the search over the list read whole finds.

#include "../unit/StreamedParse.h"
#include "fuzz_search.h"
#include "nrbf/RecordFile.h"
#include "nrbf/Utf8.h"
#include "records/Categories.h"
#include "records/FavoritesList.h"
#include "records/ObsoleteRecords.h"
#include "records/PersonalData.h"
#include "records/Quotes.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

using namespace core;
using namespace core::nrbf;

[[noreturn]] void failed(const char* what, const QString& detail = {})
{
    std::fprintf(stderr, "fuzz_nrbf: %s %s\n", what, qUtf8Printable(detail));
    std::abort();
}

void checkError(const Error& error, std::size_t size, const char* stage)
{
    if (error.offset < 0 || std::uint64_t(error.offset) > size || error.message.isEmpty())
        failed(stage, QStringLiteral("error without a place in the file: ") + error.ToString());
}

template <StoredRecord T>
void bindAndRewrite(const Graph& graph, std::size_t size)
{
    const Result<T> record = Binder(graph).BindRoot<T>();
    if (!record) {
        checkError(record.GetError(), size, "binding:");
        return;
    }
    const QByteArray rewritten = WriteRecord(record.Value());
    const Result<T> again = ReadRecord<T>(rewritten);
    if (!again)
        failed("a record that loaded does not read back:", again.GetError().ToString());
    // A NaN float is unequal to itself; then the bytes written from both must agree.
    if (!(again.Value() == record.Value()) && WriteRecord(again.Value()) != rewritten)
        failed("a record that loaded reads back different:", T::ClassName.toString());
}

void checkCodecPaths(const std::uint8_t* data, std::size_t size)
{
    const auto length = qsizetype(size);
    std::vector<char16_t> scalar(size + 1);
    const qsizetype units = Utf8::Decode(data, length, scalar.data(), Utf8::Path::Scalar);
    std::vector<std::uint8_t> padded(data, data + size);
    padded.resize(size + Utf8::ReadSlack, 0xC3);
    for (Utf8::Path path : {Utf8::Path::Sse2, Utf8::Path::Avx2}) {
        if (!Utf8::Supports(path))
            continue;
        std::vector<char16_t> out(size + Utf8::WriteSlack);
        for (bool withSlack : {false, true}) {
            const qsizetype got = withSlack
                                      ? Utf8::DecodePadded(padded.data(), length, out.data(), path)
                                      : Utf8::Decode(data, length, out.data(), path);
            if (got != units ||
                (units > 0 && std::memcmp(out.data(), scalar.data(), std::size_t(units) * 2)))
                failed("a vector path of the UTF-8 decoder disagrees with the scalar one");
        }
    }
    if (units < 0)
        return;
    // The units in a vector of their own size, so that a read past them shows.
    const std::vector<char16_t> text(scalar.begin(), scalar.begin() + units);
    for (Utf8::Path path : {Utf8::Path::Scalar, Utf8::Path::Sse2, Utf8::Path::Avx2}) {
        for (bool padded : {false, true}) {
            std::vector<char> encoded(
                std::size_t(Utf8::MaxEncodedSize(units) + (padded ? Utf8::EncodeSlack : 0)) + 1);
            const qsizetype bytes =
                padded ? Utf8::EncodePadded(text.data(), units, encoded.data(), path)
                       : Utf8::Encode(text.data(), units, encoded.data(), path);
            if (bytes != length || (size > 0 && std::memcmp(encoded.data(), data, size)))
                failed("UTF-8 does not encode back to itself");
        }
    }
}

void checkStreamedAlike(QByteArrayView bytes, const Result<Graph>& whole)
{
    const qsizetype piece = bytes.isEmpty() ? 1 : 1 + std::uint8_t(bytes.back()) % 16;
    nrbftest::ChunkedStream stream(bytes, piece);
    const Result<Graph> streamed = Graph::Parse(stream);
    if (bool(streamed) != bool(whole))
        failed("the stream parse and the whole parse disagree on whether the bytes read");
    if (!whole && (streamed.GetError().offset != whole.GetError().offset ||
                   streamed.GetError().message != whole.GetError().message))
        failed("the stream parse refuses the bytes otherwise:", streamed.GetError().ToString());
    if (whole && nrbftest::Dump(streamed.Value()) != nrbftest::Dump(whole.Value()))
        failed("the stream parse reads another graph");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    checkCodecPaths(data, size);
    const QByteArrayView bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    const Result<Graph> graph = Graph::Parse(bytes);
    checkStreamedAlike(bytes, graph);
    fuzzsearch::CheckSearchAlike(bytes);
    if (!graph) {
        checkError(graph.GetError(), size, "parsing:");
        return 0;
    }
    bindAndRewrite<PersonalData>(graph.Value(), size);
    bindAndRewrite<Quotes>(graph.Value(), size);
    bindAndRewrite<FavoritesList>(graph.Value(), size);
    bindAndRewrite<Categories>(graph.Value(), size);
    bindAndRewrite<Obsolete::Favorites>(graph.Value(), size);
    bindAndRewrite<Obsolete::UserData>(graph.Value(), size);
    return 0;
}
