// The stored texts' UTF-8 codec on every path this processor runs: the vector paths take
// blocks of sixteen and thirty-two bytes, so texts are laid across those edges (lengths around
// them, two-byte letters cut by them, a fault at every position) and each path must give what
// Qt gives for well-formed text and refuse exactly what the scalar path refuses.

#include "nrbf/Utf8.h"

#include <QStringEncoder>
#include <QTest>
#include <vector>

using namespace core::nrbf;
using namespace Qt::StringLiterals;

namespace {

QList<Utf8::Path> supportedPaths()
{
    QList<Utf8::Path> paths;
    for (Utf8::Path path : {Utf8::Path::Scalar, Utf8::Path::Sse2, Utf8::Path::Avx2}) {
        if (Utf8::Supports(path))
            paths.append(path);
    }
    return paths;
}

const char* pathName(Utf8::Path path)
{
    switch (path) {
    case Utf8::Path::Scalar:
        return "scalar";
    case Utf8::Path::Sse2:
        return "SSE2";
    case Utf8::Path::Avx2:
        return "AVX2";
    }
    return "?";
}

// The text as UTF-16, or a null string for refused bytes. Decode works in a room of exactly
// the text's size (so a store past it shows under a sanitizer); DecodePadded in a room with
// the scratch it may use, after bytes that must not change the result.
QString decode(const QByteArray& utf8, Utf8::Path path, bool padded)
{
    const auto* bytes = reinterpret_cast<const unsigned char*>(utf8.constData());
    qsizetype units = 0;
    std::vector<char16_t> room;
    if (padded) {
        QByteArray withSlack = utf8 + QByteArray(Utf8::ReadSlack, char(0xC3));
        bytes = reinterpret_cast<const unsigned char*>(withSlack.constData());
        room.resize(std::size_t(utf8.size() + Utf8::WriteSlack));
        units = Utf8::DecodePadded(bytes, utf8.size(), room.data(), path);
    } else {
        room.resize(std::size_t(std::max<qsizetype>(utf8.size(), 1)));
        units = Utf8::Decode(bytes, utf8.size(), room.data(), path);
    }
    if (units < 0)
        return QString();
    return units == 0 ? u""_s : QString(reinterpret_cast<const QChar*>(room.data()), units);
}

// ASCII filler with the letters' pattern cut at `length` units.
QString asciiText(qsizetype length)
{
    QString text;
    for (qsizetype i = 0; i < length; ++i)
        text += QChar(u'a' + char16_t(i % 26));
    return text;
}

} // namespace

class TestNrbfUtf8 : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void decodesWellFormedText_data();
    void decodesWellFormedText();
    void refusesMalformedText_data();
    void refusesMalformedText();
    void encodesLikeQt_data();
    void encodesLikeQt();
};

void TestNrbfUtf8::initTestCase()
{
    qInfo("paths on this processor: %s%s%s", Utf8::Supports(Utf8::Path::Scalar) ? "scalar" : "",
          Utf8::Supports(Utf8::Path::Sse2) ? ", SSE2" : "",
          Utf8::Supports(Utf8::Path::Avx2) ? ", AVX2" : "");
    QVERIFY(Utf8::Supports(Utf8::Path::Scalar));
    QVERIFY(Utf8::Supports(Utf8::BestPath()));
}

void TestNrbfUtf8::decodesWellFormedText_data()
{
    QTest::addColumn<QString>("text");
    QTest::newRow("empty") << u""_s;
    for (qsizetype length : {1, 7, 8, 15, 16, 17, 31, 32, 33, 34, 47, 48, 63, 64, 65, 100}) {
        QTest::addRow("ASCII, %d", int(length)) << asciiText(length);
        QString letters;
        for (qsizetype i = 0; i < length; ++i)
            letters += i % 2 ? u'ș' : u'Ă';
        QTest::addRow("two-byte letters only, %d", int(length)) << letters;
        // A two-byte letter at every position: its second byte lands on each block edge.
        for (qsizetype at = 0; at < length; ++at) {
            QString text = asciiText(length);
            text[at] = u'ț';
            QTest::addRow("ASCII of %d with ț at %d", int(length), int(at)) << text;
        }
    }
    // The forms the vector paths leave to the scalar code, between and across blocks.
    const QString romanian = u"Înțelepciunea își are rădăcina în școală și în țară, până mâine. "_s;
    QTest::newRow("Romanian sentence") << romanian;
    QTest::newRow("Romanian, four times") << romanian.repeated(4);
    for (qsizetype at : {0, 14, 15, 16, 30, 31, 32, 33, 47}) {
        for (const QString& other :
             {u"„"_s, u"€"_s, u"😀"_s, QString(QChar(0x7FF)), QString(QChar(0x80))}) {
            QString text = asciiText(64);
            text.insert(at, other);
            QTest::addRow("U+%04X at %d", int(other.at(0).unicode()), int(at)) << text;
        }
    }
    // A letter across a block's edge, its second byte opening the next block, and then that
    // block left to the scalar code.
    for (qsizetype edge : {31, 63}) {
        for (qsizetype after : {0, 1, 5, 15, 16, 30, 31, 32}) {
            for (const QString& other : {u"€"_s, u"😀"_s, u"ș"_s}) {
                QString text = asciiText(edge + 40);
                text[edge] = u'ț';
                text.insert(edge + 1 + after, other);
                QTest::addRow("ț on byte %d, U+%04X %d after it", int(edge),
                              int(other.at(0).unicode()), int(after))
                    << text;
            }
        }
    }
}

void TestNrbfUtf8::decodesWellFormedText()
{
    QFETCH(QString, text);
    const QByteArray utf8 = text.toUtf8();
    for (Utf8::Path path : supportedPaths()) {
        for (bool padded : {false, true}) {
            const QString decoded = decode(utf8, path, padded);
            if (decoded != text) {
                QFAIL(qPrintable(u"%1%2: got \"%3\""_s.arg(
                    QLatin1StringView(pathName(path)), padded ? u", padded"_s : u""_s, decoded)));
            }
        }
    }
    QString whole;
    QVERIFY(
        Utf8::Decode(reinterpret_cast<const unsigned char*>(utf8.constData()), utf8.size(), whole));
    QCOMPARE(whole, text);
}

void TestNrbfUtf8::refusesMalformedText_data()
{
    QTest::addColumn<QByteArray>("utf8");
    struct Fault {
        const char* name;
        QByteArray bytes;
    };
    const Fault faults[] = {
        {"stray continuation", "\x80"},
        {"continuation after a letter", "\xC3\xA2\xA2"},
        {"overlong C0", "\xC0\xAF"},
        {"overlong C1", "\xC1\xBF"},
        {"lead before ASCII", "\xC3"
                              "a"},
        {"two leads", "\xC3\xC3\xA2"},
        {"byte FF", "\xFF"},
        {"overlong three-byte", "\xE0\x80\xAF"},
        {"surrogate", "\xED\xA0\x80"},
        {"three-byte cut short", "\xE2\x82"
                                 "a"},
        {"beyond U+10FFFF", "\xF4\x90\x80\x80"},
    };
    for (qsizetype length : {1, 15, 16, 17, 31, 32, 33, 48, 65}) {
        for (qsizetype at = 0; at < length; ++at) {
            for (const Fault& fault : faults) {
                QByteArray utf8 = asciiText(length).toUtf8();
                utf8.insert(at, fault.bytes);
                QTest::addRow("%s at %d of %d", fault.name, int(at), int(length)) << utf8;
            }
        }
        // After a letter across a block's edge.
        for (const Fault& fault : faults) {
            QByteArray utf8 = asciiText(31).toUtf8() + "\xC8\x9B" + asciiText(length).toUtf8();
            utf8.insert(33 + length / 2, fault.bytes);
            QTest::addRow("%s after a letter across the edge, in %d", fault.name, int(length))
                << utf8;
        }
        // Cut off at the text's end, after ASCII and after two-byte letters.
        QTest::addRow("lead at the end of %d", int(length))
            << asciiText(length - 1).toUtf8() + "\xC3";
        QTest::addRow("lead after %d letters", int(length))
            << QString(length, u'ă').toUtf8() + "\xC4";
    }
}

void TestNrbfUtf8::refusesMalformedText()
{
    QFETCH(QByteArray, utf8);
    for (Utf8::Path path : supportedPaths()) {
        for (bool padded : {false, true}) {
            if (!decode(utf8, path, padded).isNull())
                QFAIL(qPrintable(u"%1%2 accepted it"_s.arg(QLatin1StringView(pathName(path)),
                                                           padded ? u", padded"_s : u""_s)));
        }
    }
}

void TestNrbfUtf8::encodesLikeQt_data()
{
    QTest::addColumn<QString>("text");
    for (qsizetype length : {1, 2, 3, 7, 8, 9, 15, 16, 17, 24, 31, 32, 33, 47, 64}) {
        QTest::addRow("ASCII, %d", int(length)) << asciiText(length);
        QTest::addRow("two-byte letters only, %d", int(length)) << QString(length, u'ț');
        for (qsizetype at = 0; at < length; ++at) {
            QString text = asciiText(length);
            text[at] = u'ș';
            QTest::addRow("ASCII of %d with ș at %d", int(length), int(at)) << text;
            text[at] = u'€';
            QTest::addRow("ASCII of %d with € at %d", int(length), int(at)) << text;
            text[at] = QChar(0xD83D); // a high surrogate: paired only if one follows
            QTest::addRow("ASCII of %d with a lone surrogate at %d", int(length), int(at)) << text;
        }
        QString pair = asciiText(length);
        pair.insert(length / 2, u"😀"_s);
        QTest::addRow("surrogate pair in %d", int(length)) << pair;
        QTest::addRow("high surrogate at the end of %d", int(length))
            << asciiText(length) + QChar(0xD800);
        QTest::addRow("low surrogate first in %d", int(length))
            << QChar(0xDC00) + asciiText(length);
    }
    QTest::newRow("Romanian, four times")
        << u"Înțelepciunea își are rădăcina în școală și în țară, până mâine. "_s.repeated(4);
    // Two-byte letters spread differently over the eight-unit groups of a block: letter i is
    // ă where bit i of the pattern is set.
    for (const std::uint32_t pattern :
         {0xFFFF'FFFFu, 0xAAAA'AAAAu, 0x0F0F'00FFu, 0x8000'0001u, 0x0001'0000u, 0x00FF'FF00u}) {
        QString text = asciiText(32);
        for (int i = 0; i < 32; ++i) {
            if (pattern & (1u << i))
                text[i] = u'ă';
        }
        QTest::addRow("two-byte letters where 0x%08x has bits", pattern) << text;
    }
}

void TestNrbfUtf8::encodesLikeQt()
{
    QFETCH(QString, text);
    QStringEncoder qt(QStringConverter::Utf8, QStringConverter::Flag::Stateless);
    const QByteArray expected = qt.encode(text);
    // The padded encode's room after the text is filled first, so that scratch left in the
    // bytes it returns would show.
    for (Utf8::Path path : supportedPaths()) {
        for (bool padded : {false, true}) {
            QByteArray out(Utf8::MaxEncodedSize(text.size()) + (padded ? Utf8::EncodeSlack : 0),
                           '\xAA');
            const auto* units = reinterpret_cast<const char16_t*>(text.constData());
            const qsizetype size = padded ? Utf8::EncodePadded(units, text.size(), out.data(), path)
                                          : Utf8::Encode(units, text.size(), out.data(), path);
            out.truncate(size);
            if (out != expected)
                QFAIL(qPrintable(u"%1%2: %3"_s.arg(QLatin1StringView(pathName(path)),
                                                   padded ? u", padded"_s : u""_s,
                                                   QString::fromLatin1(out.toHex(' ')))));
        }
    }
}

QTEST_APPLESS_MAIN(TestNrbfUtf8)

#include "tst_nrbf_utf8.moc"
