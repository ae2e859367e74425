// Interop with .NET's BinaryFormatter: files written by the Mono peer (tests/interop/peer)
// must read back in the app exactly as the peer describes them, and files the app writes
// must be readable by BinaryFormatter with the same content. Both sides describe a file
// with the same JSON dump, so each check is a JSON comparison.
//
// The app has no null lists or records (it loads them as empty lists, as its defaults, or
// leaves a null entry of a list of records out), so for a sample holding such nulls the
// peer also writes NAME.app.json, the dump of what the app loads. That is what the app
// must read from the peer's file, and what it writes back for BinaryFormatter to read.

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonParseError>
#include <QJsonValue>
#include <QProcess>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>

#include <optional>

using namespace Qt::StringLiterals;

namespace {

const QString monoProgram = QStringLiteral(TOVI_MONO);
const QString peerExe = QStringLiteral(TOVI_PEER_EXE);
const QString dataExe = QStringLiteral(TOVI_DATA_EXE);

// Generous: Mono's start-up on a loaded CI machine is slow, and a hang should fail the
// row rather than the whole run.
constexpr int processTimeoutMs = 120'000;

struct Run {
    QString command;
    bool finished = false;
    QProcess::ExitStatus exitStatus = QProcess::CrashExit;
    int exitCode = -1;
    QByteArray out;
    QByteArray err;

    bool succeeded() const
    {
        return finished && exitStatus == QProcess::NormalExit && exitCode == 0;
    }

    QString report() const
    {
        QString state;
        if (!finished)
            state = u"did not finish"_s;
        else if (exitStatus == QProcess::CrashExit)
            state = u"crashed"_s;
        else
            state = u"exited %1"_s.arg(exitCode);
        return command + u" "_s + state + u"; stderr: "_s + QString::fromUtf8(err.trimmed());
    }
};

Run run(const QString& program, const QStringList& arguments, const QByteArray& input = {})
{
    Run result;
    result.command = (QStringList{program} + arguments).join(u' ');
    QProcess process;
    process.start(program, arguments);
    if (!process.waitForStarted(processTimeoutMs)) {
        result.err = process.errorString().toUtf8();
        return result;
    }
    if (!input.isEmpty())
        process.write(input);
    process.closeWriteChannel();
    result.finished = process.waitForFinished(processTimeoutMs);
    if (!result.finished) {
        process.kill();
        process.waitForFinished();
    }
    result.exitStatus = process.exitStatus();
    result.exitCode = process.exitCode();
    result.out = process.readAllStandardOutput();
    result.err = process.readAllStandardError();
    return result;
}

Run peer(const QStringList& arguments)
{
    return run(monoProgram, QStringList{peerExe} + arguments);
}

Run toviData(const QStringList& arguments, const QByteArray& input = {})
{
    return run(dataExe, arguments, input);
}

std::optional<QJsonValue> parseJson(const QByteArray& text, QString* error)
{
    QJsonParseError parseError;
    const QJsonDocument document = QJsonDocument::fromJson(text, &parseError);
    if (parseError.error != QJsonParseError::NoError) {
        *error = u"%1 at offset %2 in: %3"_s.arg(parseError.errorString())
                     .arg(parseError.offset)
                     .arg(QString::fromUtf8(text.left(200)));
        return std::nullopt;
    }
    if (document.isObject())
        return QJsonValue(document.object());
    return QJsonValue(document.array());
}

QString shortText(const QJsonValue& value)
{
    QByteArray text = QJsonDocument(QJsonArray{value}).toJson(QJsonDocument::Compact);
    text = text.mid(1, text.size() - 2);
    if (text.size() > 120)
        text = text.left(117) + "...";
    return QString::fromUtf8(text);
}

// Integers parsed from JSON text keep all 64 bits; ticks need every one of them.
bool isInteger(const QJsonValue& value)
{
    return value.isDouble() && value.toVariant().typeId() == QMetaType::LongLong;
}

// The path and nature of the first difference, or an empty string when the two agree.
// Integers compare exactly; other numbers are the records' floats, which each side
// prints in its own shortest round-trip form, so they compare as floats.
QString firstDifference(const QJsonValue& expected, const QJsonValue& actual, const QString& path)
{
    const auto mismatch = [&]() -> QString {
        return path + u": expected "_s + shortText(expected) + u", got "_s + shortText(actual);
    };
    if (expected.type() != actual.type())
        return mismatch();

    switch (expected.type()) {
    case QJsonValue::Object: {
        const QJsonObject want = expected.toObject();
        const QJsonObject got = actual.toObject();
        for (auto it = want.begin(); it != want.end(); ++it) {
            if (!got.contains(it.key()))
                return path + u"."_s + it.key() + u": missing"_s;
        }
        for (auto it = got.begin(); it != got.end(); ++it) {
            if (!want.contains(it.key()))
                return path + u"."_s + it.key() + u": unexpected member "_s + shortText(it.value());
        }
        for (auto it = want.begin(); it != want.end(); ++it) {
            const QString difference =
                firstDifference(it.value(), got.value(it.key()), path + u"."_s + it.key());
            if (!difference.isEmpty())
                return difference;
        }
        return {};
    }
    case QJsonValue::Array: {
        const QJsonArray want = expected.toArray();
        const QJsonArray got = actual.toArray();
        const qsizetype common = std::min(want.size(), got.size());
        for (qsizetype i = 0; i < common; ++i) {
            const QString difference =
                firstDifference(want.at(i), got.at(i), path + u"[%1]"_s.arg(i));
            if (!difference.isEmpty())
                return difference;
        }
        if (want.size() != got.size())
            return path + u": expected %1 entries, got %2"_s.arg(want.size()).arg(got.size());
        return {};
    }
    case QJsonValue::Double:
        if (isInteger(expected) && isInteger(actual))
            return expected.toInteger() == actual.toInteger() ? QString() : mismatch();
        return static_cast<float>(expected.toDouble()) == static_cast<float>(actual.toDouble())
                   ? QString()
                   : mismatch();
    default:
        return expected == actual ? QString() : mismatch();
    }
}

QByteArray readAll(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.readAll();
}

} // namespace

// Checks a dump that should describe the same record as `expectedPath`.
#define TOVI_COMPARE_DUMP(dumpRun, expectedPath)                                                   \
    do {                                                                                           \
        const Run& dump_ = (dumpRun);                                                              \
        QVERIFY2(dump_.succeeded(), qPrintable(dump_.report()));                                   \
        QString error_;                                                                            \
        const auto actual_ = parseJson(dump_.out, &error_);                                        \
        QVERIFY2(actual_, qPrintable(dump_.command + u": output is not JSON: "_s + error_));       \
        const auto expected_ = parseJson(readAll(expectedPath), &error_);                          \
        QVERIFY2(expected_, qPrintable((expectedPath) + u": "_s + error_));                        \
        const QString difference_ = firstDifference(*expected_, *actual_, u"$"_s);                 \
        QVERIFY2(difference_.isEmpty(), qPrintable(dump_.command + u": "_s + difference_));        \
    } while (false)

class InteropTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();

    void jsonComparisonFindsDifferences_data();
    void jsonComparisonFindsDifferences();

    void peerFilesReadInApp_data();
    void peerFilesReadInApp();

    void appFilesReadInPeer_data();
    void appFilesReadInPeer();

    void truncatedPeerFileIsRejected_data();
    void truncatedPeerFileIsRejected();

private:
    void addSampleRows();
    QString samplePath(const QString& name, const QString& suffix) const
    {
        return m_dir.filePath(u"samples/"_s + name + suffix);
    }
    // The dump of the sample as the app holds it.
    QString appViewPath(const QString& name) const
    {
        const QString appView = samplePath(name, u".app.json"_s);
        return QFileInfo::exists(appView) ? appView : samplePath(name, u".json"_s);
    }

    QTemporaryDir m_dir;
    QStringList m_samples;
};

void InteropTest::initTestCase()
{
    QVERIFY2(m_dir.isValid(), qPrintable(m_dir.errorString()));
    QVERIFY2(QFileInfo(dataExe).isExecutable(), qPrintable(dataExe + u" is missing"_s));

    const Run samples = peer({u"samples"_s, m_dir.filePath(u"samples"_s)});
    QVERIFY2(samples.succeeded(), qPrintable(samples.report()));

    // Every root record the app writes has to be among the samples, or a whole class of
    // files would go untested without anyone noticing.
    QSet<QString> classes;
    const QDir dir(m_dir.filePath(u"samples"_s));
    for (const QString& bin : dir.entryList({u"*.bin"_s}, QDir::Files, QDir::Name)) {
        const QString name = QFileInfo(bin).completeBaseName();
        QString error;
        const auto json = parseJson(readAll(samplePath(name, u".json"_s)), &error);
        QVERIFY2(json, qPrintable(name + u".json: "_s + error));
        classes.insert(json->toObject().value(u"class"_s).toString());
        m_samples.append(name);
    }
    for (const QString& root : {u"PersonalData"_s, u"Quotes"_s, u"FavoritesList"_s, u"Categories"_s,
                                u"Favorites"_s, u"UserData"_s}) {
        QVERIFY2(classes.contains(root), qPrintable(u"no sample of "_s + root));
    }
}

void InteropTest::addSampleRows()
{
    QTest::addColumn<QString>("name");
    for (const QString& name : std::as_const(m_samples))
        QTest::newRow(qPrintable(name)) << name;
}

// The comparison is the judge of every other test here, so it gets checked too: each row
// is a pair that must be told apart (or must not, for the float forms).
void InteropTest::jsonComparisonFindsDifferences_data()
{
    QTest::addColumn<QByteArray>("expected");
    QTest::addColumn<QByteArray>("actual");
    QTest::addColumn<QString>("difference");

    // Ticks one apart near 2^62 are the same double; they must not look equal.
    QTest::newRow("ticks differ in the last bit")
        << R"({"t": {"ticks": 3155378975999999999, "kind": 3}})"_ba
        << R"({"t": {"ticks": 3155378975999999998, "kind": 3}})"_ba << u"$.t.ticks"_s;
    QTest::newRow("kind differs") << R"({"t": {"ticks": 0, "kind": 3}})"_ba
                                  << R"({"t": {"ticks": 0, "kind": 2}})"_ba << u"$.t.kind"_s;
    QTest::newRow("float forms of one float")
        << R"([3.40282347E+38, 0.1, 1.401298E-45])"_ba
        << R"([3.4028235e+38, 0.100000001, 1e-45])"_ba << QString();
    QTest::newRow("different floats") << R"([0.1])"_ba
                                      << R"([0.10000001])"_ba << u"$[0]"_s;
    QTest::newRow("null against empty string") << R"({"s": null})"_ba
                                               << R"({"s": ""})"_ba << u"$.s"_s;
    QTest::newRow("null against empty list") << R"({"l": null})"_ba
                                             << R"({"l": []})"_ba << u"$.l"_s;
    QTest::newRow("list one short") << R"({"l": [1, 2]})"_ba
                                    << R"({"l": [1]})"_ba << u"$.l"_s;
    QTest::newRow("entry deep in a list")
        << R"({"l": [{"a": "x"}, {"a": "ș"}]})"_ba
        << R"({"l": [{"a": "x"}, {"a": "s"}]})"_ba << u"$.l[1].a"_s;
    QTest::newRow("member missing") << R"({"a": 1, "b": 2})"_ba
                                    << R"({"a": 1})"_ba << u"$.b"_s;
    QTest::newRow("member extra") << R"({"a": 1})"_ba
                                  << R"({"a": 1, "b": 2})"_ba << u"$.b"_s;
    QTest::newRow("bool against int") << R"([true])"_ba
                                      << R"([1])"_ba << u"$[0]"_s;
}

void InteropTest::jsonComparisonFindsDifferences()
{
    QFETCH(QByteArray, expected);
    QFETCH(QByteArray, actual);
    QFETCH(QString, difference);

    QString error;
    const auto want = parseJson(expected, &error);
    QVERIFY2(want, qPrintable(error));
    const auto got = parseJson(actual, &error);
    QVERIFY2(got, qPrintable(error));

    const QString found = firstDifference(*want, *got, u"$"_s);
    if (difference.isEmpty())
        QVERIFY2(found.isEmpty(), qPrintable(found));
    else
        QVERIFY2(found.startsWith(difference + u":"_s), qPrintable(u"reported: "_s + found));
}

void InteropTest::peerFilesReadInApp_data()
{
    addSampleRows();
}

void InteropTest::peerFilesReadInApp()
{
    QFETCH(QString, name);
    TOVI_COMPARE_DUMP(toviData({u"dump"_s, samplePath(name, u".bin"_s)}), appViewPath(name));
}

void InteropTest::appFilesReadInPeer_data()
{
    addSampleRows();
}

void InteropTest::appFilesReadInPeer()
{
    QFETCH(QString, name);
    const QString json = appViewPath(name);
    QVERIFY(QDir(m_dir.path()).mkpath(u"written"_s));
    const QString written = m_dir.filePath(u"written/"_s + name + u".bin"_s);

    const Run write = toviData({u"write"_s, written}, readAll(json));
    QVERIFY2(write.succeeded(), qPrintable(write.report()));

    TOVI_COMPARE_DUMP(peer({u"dump"_s, written}), json);
    TOVI_COMPARE_DUMP(toviData({u"dump"_s, written}), json);
}

void InteropTest::truncatedPeerFileIsRejected_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<qsizetype>("length");

    // A flat record, one with references and repeated class metadata, and one large enough
    // for its middle to fall inside a long string.
    for (const QString& name : {u"personal_two_days"_s, u"favoriteslist"_s, u"quotes_large"_s}) {
        const qsizetype size = QFileInfo(samplePath(name, u".bin"_s)).size();
        // Empty, inside the header, right after it, mid-stream, and only the end marker gone.
        for (const qsizetype length : {qsizetype(0), qsizetype(1), qsizetype(16), qsizetype(17),
                                       size / 3, size / 2, size - 1}) {
            QTest::addRow("%s@%lld", qPrintable(name), static_cast<long long>(length))
                << name << length;
        }
    }
}

void InteropTest::truncatedPeerFileIsRejected()
{
    QFETCH(QString, name);
    QFETCH(qsizetype, length);

    const QByteArray bytes = readAll(samplePath(name, u".bin"_s));
    QVERIFY(length < bytes.size());
    QVERIFY(QDir(m_dir.path()).mkpath(u"truncated"_s));
    const QString truncated = m_dir.filePath(u"truncated/%1-%2.bin"_s.arg(name).arg(length));
    QFile file(truncated);
    QVERIFY(file.open(QIODevice::WriteOnly));
    QCOMPARE(file.write(bytes.left(length)), length);
    file.close();

    // BinaryFormatter must refuse it as well, or this is not a broken file.
    const Run reference = peer({u"dump"_s, truncated});
    QVERIFY2(reference.finished && reference.exitCode == 1, qPrintable(reference.report()));

    const Run dump = toviData({u"dump"_s, truncated});
    QVERIFY2(dump.finished && dump.exitStatus == QProcess::NormalExit, qPrintable(dump.report()));
    QVERIFY2(dump.exitCode == 1, qPrintable(dump.report()));
    QVERIFY2(dump.out.isEmpty(), qPrintable(u"stdout: "_s + QString::fromUtf8(dump.out.left(200))));
    const QByteArray message = dump.err.trimmed();
    QVERIFY2(!message.isEmpty() && !message.contains('\n'), qPrintable(dump.report()));
}

QTEST_GUILESS_MAIN(InteropTest)
#include "tst_interop.moc"
