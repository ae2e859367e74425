/*
 * Starts the built app and the data tool as separate processes and checks their exit status, their
 * output and the files they leave. The tests prepare a temporary folder, much of it through the
 * app's own record store, then call run(), which feeds the input, waits and collects the result.
 * Exit status 0 means done, 1 that the input or a setting was refused, and 2 that the command line
 * itself was wrong. Where something is refused, the files are compared with their earlier bytes to
 * show that nothing was written.
 */
#include "../TestSupport.h"
#include "StoredFiles.h"
#include "records/Categories.h"
#include "records/FavoritesList.h"
#include "records/OwnQuotes.h"
#include "records/PersonalData.h"
#include "records/Quotes.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;
using namespace core;

namespace {

// The status stays -1 if the program did not start, did not end in time or crashed. No test
// expects -1, so each of these fails the comparison of the status.
struct Finished {
    int exitCode = -1;
    QString out;
    QString err;
};

// Blocks until the program ends, for at most about 30 seconds before it is killed. The input is
// passed whole, and the output is read once the program has ended.
Finished run(const QString& program, const QStringList& arguments, const QByteArray& input = {})
{
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(u"QT_QPA_PLATFORM"_s, u"offscreen"_s); // the app needs no display
    process.setProcessEnvironment(environment);
    process.start(program, arguments);
    Finished finished;
    if (!process.waitForStarted(10000))
        return finished;
    process.write(input);
    // Sends the end of input once the bytes are written. A program that reads its input to the end
    // would otherwise wait until the time runs out.
    process.closeWriteChannel();
    if (!process.waitForFinished(20000)) {
        // The second wait lets the killed process really end before the QProcess is destroyed.
        process.kill();
        process.waitForFinished();
        finished.err = u"(did not finish)"_s;
        return finished;
    }
    // The exit code has a meaning only after a normal end, so a crash is turned into -1.
    finished.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    finished.out = QString::fromUtf8(process.readAllStandardOutput());
    finished.err += QString::fromUtf8(process.readAllStandardError());
    return finished;
}

// The build must define this macro as a string literal, because QStringLiteral accepts nothing
// else.
const QString DataTool = QStringLiteral(TOVI_DATA_TOOL);

} // namespace

class TestCommandLines : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Without its folder the app would take every start for a first run: it refuses to
    // start, before any window.
    void appRefusesADataFolderItCannotUse_data()
    {
        QTest::addColumn<QString>("named");
        QTest::addColumn<QString>("says");
        QTest::newRow("a file") << u"file"_s << u"/file is not a folder"_s;
        QTest::newRow("a folder under a file")
            << u"file/data"_s << u"/file/data cannot be created: Not a directory"_s;
    }
    // The two rows name a plain file and a path below that file. In the second one the folder
    // cannot be made, and the message carries the system's own reason.
    void appRefusesADataFolderItCannotUse()
    {
        QFETCH(QString, named);
        QFETCH(QString, says);
        QTemporaryDir folder;
        QFile file(folder.filePath(u"file"_s));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("the user's own file");
        file.close();

        const Finished app =
            run(QStringLiteral(TOVI_APP), {u"--data-dir"_s, folder.filePath(named)});
        QCOMPARE(app.exitCode, 1);
        QVERIFY2(app.err.contains(folder.path() + says), qPrintable(app.err));
        QCOMPARE(FileContent(folder.filePath(u"file"_s)), QByteArray("the user's own file"));
        // Neither refusal may leave anything behind: the user's file is still the only entry, with
        // its content unchanged.
        QCOMPARE(QDir(folder.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
                 QStringList{u"file"_s});
    }

    // The calls, and the form with the user's e-mail, never go unencrypted: an address that
    // is not https:// is refused at start, before any window.
    void appRefusesAServerThatIsNotHttps_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::newRow("http") << QStringList{u"--server"_s, u"http://tovi.ro/"_s};
        QTest::newRow("a local file") << QStringList{u"--server"_s, u"file:///etc/passwd"_s};
        QTest::newRow("http on this machine, without the flag")
            << QStringList{u"--server"_s, u"http://127.0.0.1:8080/"_s};
        QTest::newRow("http elsewhere, with the flag")
            << QStringList{u"--allow-loopback-http"_s, u"--server"_s, u"http://tovi.ro/"_s};
    }
    // The address has to be the last argument of each row, as the expected message is built from
    // it. The last row shows that the flag does not open up http for hosts other than this
    // machine.
    void appRefusesAServerThatIsNotHttps()
    {
        QFETCH(QStringList, arguments);
        QTemporaryDir folder;
        const Finished app =
            run(QStringLiteral(TOVI_APP), QStringList{u"--data-dir"_s, folder.path()} + arguments);
        // An app that accepted the address and went on running would be killed after 20 seconds
        // and give -1 here.
        QCOMPARE(app.exitCode, 1);
        QVERIFY2(app.err.contains(u"tovi: --server: "_s + arguments.last() +
                                  u" is not an https:// address"_s),
                 qPrintable(app.err));
    }

    void dataToolSaysHowToUseIt()
    {
        const Finished help = run(DataTool, {u"--help"_s});
        QCOMPARE(help.exitCode, 0);
        QVERIFY(help.out.startsWith(u"Usage: tovi-data dump FILE\n"_s));
        QVERIFY(help.err.isEmpty());

        // Help that was asked for goes to standard output with status 0. After an unknown command
        // the same text goes to standard error with status 2, so output piped elsewhere stays free
        // of it.
        const Finished wrong = run(DataTool, {u"show"_s});
        QCOMPARE(wrong.exitCode, 2);
        QVERIFY(wrong.out.isEmpty());
        QVERIFY(wrong.err.startsWith(u"Usage: tovi-data dump FILE\n"_s));
    }

    // A hand edit with a misspelt or forgotten member would write the record's defaults
    // over the user's data: it is refused, naming the member, and nothing is written.
    void dataToolRefusesUnknownAndMissingMembers_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QString>("says");
        // List, BuildNumber and LastUpdateTime are missing here as well, yet the unknown member is
        // what gets told: the misspelling explains the gap better than a list of missing names.
        QTest::newRow("a misspelt member")
            << QByteArray(R"({"class":"Quotes","value":{"Lsit":["a"]}})")
            << u"unknown member Quotes.Lsit (Quotes has List, BuildNumber, LastUpdateTime)"_s;
        QTest::newRow("members missing")
            << QByteArray(R"({"class":"Quotes","value":{"List":["a"]}})")
            << u"missing member Quotes.BuildNumber, Quotes.LastUpdateTime"_s;
        // Member names are case-sensitive: "list" beside a correct "List" is refused and not
        // merged with it.
        QTest::newRow("a misspelt member of a nested record")
            << QByteArray(R"({"class":"Categories","value":{"List":[],"list":[]}})")
            << u"unknown member Categories.list"_s;
        // Both ticks and kind are present and valid; the extra "tick" alone makes the date-time
        // unacceptable.
        QTest::newRow("a misspelt part of a date-time")
            << QByteArray(R"({"class":"Quotes","value":{"List":[],"BuildNumber":1,)"
                          R"("LastUpdateTime":{"ticks":0,"kind":0,"tick":5}}})")
            << u"Quotes.LastUpdateTime must be {\"ticks\": 0 or more, \"kind\": 0 to 3}"_s;
    }
    void dataToolRefusesUnknownAndMissingMembers()
    {
        QFETCH(QByteArray, json);
        QFETCH(QString, says);
        QTemporaryDir folder;
        StoredFiles files(folder.path());
        QVERIFY(files.Write(u"Quotes.plimo"_s, Quotes{{u"Al utilizatorului"_s}, 318, {}}));
        QVERIFY(files.Write(u"Categories.plimo"_s, Categories{{u"General"_s}}));
        // Picks the stored file that matches the class named in the row's JSON, so the refused
        // write is aimed at a file with real content.
        const QString target = folder.filePath(json.contains("Categories") ? u"Categories.plimo"_s
                                                                           : u"Quotes.plimo"_s);
        const QByteArray before = FileContent(target);

        const Finished write = run(DataTool, {u"write"_s, target}, json);
        QCOMPARE(write.exitCode, 1);
        QVERIFY2(write.err.contains(says), qPrintable(write.err));
        QCOMPARE(FileContent(target), before);
        // Also rules out a temporary file left over from a write that was begun.
        QCOMPARE(QDir(folder.path()).entryList(QDir::Files),
                 (QStringList{u"Categories.plimo"_s, u"Quotes.plimo"_s}));
    }

    // What the tool prints, it takes back: the written file has the very same bytes.
    void dumpedFilesWriteBackAsTheyWere()
    {
        QTemporaryDir folder;
        StoredFiles files(folder.path());
        PersonalData data;
        // Weekdays, a path with a letter outside ASCII and a current date-time are the values most
        // likely to be altered on the way through JSON and back.
        data.Notifications.Days = {WeekendDays::Monday, WeekendDays::Friday};
        data.Music.CustomMusicLocation = u"/home/ana/muzică.ogg"_s;
        QVERIFY(files.Write(u"PersonalData.plimo"_s, data));
        QVERIFY(files.Write(u"Quotes.plimo"_s,
                            Quotes{{u"Unu"_s, u"Doi@— Autor"_s}, 318, DateTime::Now()}));
        QVERIFY(files.Write(u"Favorites.plimo"_s, FavoritesList{{{u"Unu"_s, u"Iubire"_s}}}));
        QVERIFY(files.Write(u"Categories.plimo"_s, Categories{{u"General"_s, u"Iubire"_s}}));
        QVERIFY(files.Write(u"OwnQuotes.plimo"_s, OwnQuotes{{u"Al meu@— Eu"_s}}));

        for (const QString& name :
             {u"PersonalData.plimo"_s, u"Quotes.plimo"_s, u"Favorites.plimo"_s,
              u"Categories.plimo"_s, u"OwnQuotes.plimo"_s}) {
            const Finished dump = run(DataTool, {u"dump"_s, folder.filePath(name)});
            QCOMPARE(dump.exitCode, 0);
            const QString copy = folder.filePath(u"copy-"_s + name);
            // The output was decoded from UTF-8 and is encoded again here, so the tool gets back
            // the text it printed. The copy has a new name, which leaves the original there for
            // the byte comparison.
            const Finished write = run(DataTool, {u"write"_s, copy}, dump.out.toUtf8());
            QVERIFY2(write.exitCode == 0, qPrintable(write.err));
            QCOMPARE(FileContent(copy), FileContent(folder.filePath(name)));
        }
    }

    // A file of quotes goes into the own quotes, beside the stored list and never into it;
    // the counts are told, a refused line makes the exit status 1 and names its number, and
    // the search finds the quotes taken in after the list's.
    void importedOwnQuotesAreFoundBySearch()
    {
        QTemporaryDir folder;
        StoredFiles files(folder.path());
        const Quotes list{{u"Țara din listă"_s, u"Alt citat"_s}, 12, DateTime::Now()};
        QVERIFY(files.Write(u"Quotes.plimo"_s, list));
        const QByteArray listBytes = FileContent(folder.filePath(u"Quotes.plimo"_s));
        const QString text = folder.filePath(u"citate.txt"_s);
        QFile file(text);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("O \xc8\x9b"
                   "ar\xc4\x83 a mea \xe2\x80\x94 Eu\n\nTara din lista\nr\xe2u\n");
        file.close();

        const Finished first =
            run(DataTool, {u"import-own"_s, text, u"--data-dir"_s, folder.path()});
        QCOMPARE(first.exitCode, 1);
        QCOMPARE(first.out, u"1 citat adăugat, 2 sărite, 1 refuzat\n"_s);
        QVERIFY2(first.err.contains(text + u":4: "_s), qPrintable(first.err));
        QCOMPARE(FileContent(folder.filePath(u"Quotes.plimo"_s)), listBytes);

        const QString csv = folder.filePath(u"citate.csv"_s);
        QFile csvFile(csv);
        QVERIFY(csvFile.open(QIODevice::WriteOnly));
        // The header line is not counted. The first quote has a comma inside its quotation marks
        // and is new; the second is already among the own quotes from the text file, so 1 is added
        // and 1 skipped.
        csvFile.write("text,author\n\"\xc8\x9a"
                      "ara, altfel\",Ana\n\"O \xc8\x9b"
                      "ar\xc4\x83 a mea\",Eu\n");
        csvFile.close();
        const Finished second =
            run(DataTool, {u"--data-dir"_s, folder.path(), u"import-own"_s, csv});
        // Nothing may have been imported by this call, and the next one shows it by still adding 1
        // quote.
        QCOMPARE(second.exitCode, 2); // the command comes first
        const Finished third =
            run(DataTool, {u"import-own"_s, csv, u"--data-dir"_s, folder.path()});
        QCOMPARE(third.exitCode, 0);
        QCOMPARE(third.out, u"1 citat adăugat, 1 sărit, 0 refuzate\n"_s);

        const Finished found =
            run(DataTool, {u"search"_s, u"tara"_s, u"--data-dir"_s, folder.path()});
        QCOMPARE(found.exitCode, 0);
        // The search ignores case and diacritics, so "tara" finds "Țara". The match from the list
        // comes first, then the own quotes in the order they were imported; "Alt citat" does not
        // match.
        QCOMPARE(found.out, u"Țara din listă\nO țară a mea@— Eu\nȚara, altfel@— Ana\n"_s);

        // A new list brings an own quote's text in capitals and without diacritics: it is
        // found once, as the own quote, where the list has it.
        const Quotes updated{{u"O TARA A MEA@— EU"_s, u"Țara din listă"_s}, 13, DateTime::Now()};
        QVERIFY(files.Write(u"Quotes.plimo"_s, updated));
        const Finished again =
            run(DataTool, {u"search"_s, u"tara"_s, u"--data-dir"_s, folder.path()});
        QCOMPARE(again.exitCode, 0);
        // The first line has the place of the list's entry but the spelling of the own quote, and
        // that quote is not repeated further down.
        QCOMPARE(again.out, u"O țară a mea@— Eu\nȚara din listă\nȚara, altfel@— Ana\n"_s);
    }
};

// QProcess needs no window system, so a main function without a GUI is enough here; the app under
// test gets its own platform setting in run().
QTEST_GUILESS_MAIN(TestCommandLines)
#include "tst_commandlines.moc"
