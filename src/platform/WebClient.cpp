#include "WebClient.h"

#include <zlib.h>

namespace platform {

namespace {

std::optional<QByteArray> gunzip(const QByteArray& data, qint64 maxBytes)
{
    z_stream stream{};
    // 16 + MAX_WBITS: a gzip header and trailer around the deflate data.
    if (inflateInit2(&stream, 16 + MAX_WBITS) != Z_OK)
        return std::nullopt;
    QByteArray out;
    out.resize(std::min<qint64>(maxBytes, std::max<qint64>(64 * 1024, data.size() * 8)));
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.constData()));
    stream.avail_in = uInt(data.size());
    int status = Z_OK;
    while (status == Z_OK) {
        // A full buffer at the cap still goes to inflate(): the stream may end there without
        // another byte of output (Z_STREAM_END), or need more (Z_BUF_ERROR, refused below).
        if (qint64(stream.total_out) == out.size() && out.size() < maxBytes)
            out.resize(std::min<qint64>(maxBytes, std::max<qint64>(1, out.size() * 2)));
        stream.next_out = reinterpret_cast<Bytef*>(out.data() + stream.total_out);
        stream.avail_out = uInt(out.size() - qint64(stream.total_out));
        status = inflate(&stream, Z_NO_FLUSH);
    }
    const bool whole = status == Z_STREAM_END && stream.avail_in == 0;
    out.resize(qint64(stream.total_out));
    inflateEnd(&stream);
    if (!whole)
        return std::nullopt;
    return out;
}

} // namespace

std::optional<QByteArray> DecodedBody(const WebResponse& response, qint64 maxBytes)
{
    if (response.contentEncoding.isEmpty() || response.contentEncoding == "identity") {
        if (response.body.size() > maxBytes)
            return std::nullopt;
        return response.body;
    }
    if (response.contentEncoding == "gzip")
        return gunzip(response.body, maxBytes);
    return std::nullopt;
}

} // namespace platform
