// The answer bodies as the client reads them: plain or gzip, up to the cap and no further.
#include "platform/WebClient.h"

#include <QTest>

#include <zlib.h>

namespace {

// Compresses in a single call, and returns an empty array if zlib fails. Even empty input gives a
// non-empty result, because of the gzip header and trailer.
QByteArray Gzipped(const QByteArray& data)
{
    z_stream stream{};
    // Adding 16 to the window bits asks zlib for a gzip wrapper instead of its own format.
    if (deflateInit2(&stream, Z_BEST_COMPRESSION, Z_DEFLATED, 16 + MAX_WBITS, 8,
                     Z_DEFAULT_STRATEGY) != Z_OK)
        return {};
    // One deflate call with Z_FINISH must fit all the output, hence a buffer of the upper bound
    // plus some spare; it is cut to the real length afterwards.
    QByteArray out(qsizetype(deflateBound(&stream, uLong(data.size()))) + 32, '\0');
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.constData()));
    stream.avail_in = uInt(data.size());
    stream.next_out = reinterpret_cast<Bytef*>(out.data());
    stream.avail_out = uInt(out.size());
    const int status = deflate(&stream, Z_FINISH);
    out.resize(qsizetype(stream.total_out));
    deflateEnd(&stream);
    return status == Z_STREAM_END ? out : QByteArray();
}

} // namespace

class WebClientTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void bodyUpToTheCap_data()
    {
        QTest::addColumn<QByteArray>("encoding");
        QTest::addColumn<qsizetype>("size");
        QTest::addColumn<qint64>("cap");
        QTest::addColumn<bool>("taken");
        struct Case {
            const char* name;
            qsizetype size;
            qint64 cap;
            bool taken;
        };
        // The large ones go past the first buffer the inflater starts with.
        const Case cases[] = {
            {"empty, no room", 0, 0, true},
            {"empty", 0, 100, true},
            {"under the cap", 99, 100, true},
            {"at the cap", 100, 100, true},
            {"one over", 101, 100, false},
            {"large, at the cap", 300'000, 300'000, true},
            {"large, one over", 300'001, 300'000, false},
        };
        // Three encodings by seven sizes give 21 rows. The cap counts decoded bytes: the empty
        // gzip body passes with a cap of 0 although its compressed form is longer.
        for (const char* encoding : {"", "identity", "gzip"}) {
            for (const Case& c : cases) {
                QTest::addRow("%s, %s", *encoding ? encoding : "plain", c.name)
                    << QByteArray(encoding) << c.size << c.cap << c.taken;
            }
        }
    }
    void bodyUpToTheCap()
    {
        QFETCH(QByteArray, encoding);
        QFETCH(qsizetype, size);
        QFETCH(qint64, cap);
        QFETCH(bool, taken);
        QByteArray body(size, '\0');
        // The i / 13 term shifts the pattern so that it does not repeat every 26 bytes: index 0
        // gives 'a', index 26 gives (182 + 2) % 26 = 2, so 'c'. Misplaced blocks are thus likelier
        // to show.
        for (qsizetype i = 0; i < size; ++i)
            body[i] = char('a' + (i * 7 + i / 13) % 26);
        platform::WebResponse response;
        response.status = 200;
        response.contentEncoding = encoding;
        response.body = encoding == "gzip" ? Gzipped(body) : body;
        const std::optional<QByteArray> decoded = platform::DecodedBody(response, cap);
        // A body over the cap must be refused whole, not returned cut to size.
        QCOMPARE(decoded.has_value(), taken);
        if (taken)
            QCOMPARE(*decoded, body);
    }

    void brokenGzipIsRefused_data()
    {
        QTest::addColumn<QByteArray>("body");
        const QByteArray whole = Gzipped("[{\"quote\":\"Fă azi ce poți face mâine.\"}]");
        QTest::newRow("not gzip") << QByteArray("abcd");
        // A gzip trailer is 8 bytes, checksum then length. Dropping 5 leaves the compressed data
        // complete, so just the unfinished trailer gives it away.
        QTest::newRow("cut short") << whole.first(whole.size() - 5);
        QTest::newRow("bytes after the end") << whole + "x";
        QByteArray flipped = whole;
        // Sixth from the end is inside the checksum, which fills the eighth to fifth last bytes.
        // One flipped bit leaves data and length intact.
        flipped[flipped.size() - 6] = char(flipped[flipped.size() - 6] ^ 0x40);
        QTest::newRow("wrong checksum") << flipped;
    }
    void brokenGzipIsRefused()
    {
        QFETCH(QByteArray, body);
        platform::WebResponse response;
        response.contentEncoding = "gzip";
        response.body = body;
        // The cap of 1,048,576 is far above these bodies, so size cannot be the reason for
        // refusal.
        QVERIFY(!platform::DecodedBody(response, 1 << 20));
        // An encoding the client does not decode is refused too, rather than passed through raw.
        response.contentEncoding = "br";
        QVERIFY(!platform::DecodedBody(response, 1 << 20));
    }
};

QTEST_GUILESS_MAIN(WebClientTest)
#include "tst_webclient.moc"
