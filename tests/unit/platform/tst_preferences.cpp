/*
 * Tests the preferences store and the choice of the data folder against real INI files and
 * folders. Most paths lie inside a temporary folder; two tests ask for the default locations
 * instead, and for these initTestCase turns on Qt's test mode and sets the names before the other
 * tests run. Several tests open a second store on the same file, to see what really reached it.
 */
#include "../TestSupport.h"
#include "platform/DataFolder.h"
#include "platform/desktop/SettingsPreferences.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>
#include <sys/resource.h>

using namespace Qt::StringLiterals;
using platform::SettingsPreferences;

namespace {

void writeIni(const QString& path, const QString& key, const QString& value)
{
    QSettings settings(path, QSettings::IniFormat);
    settings.setValue(key, value);
    // QSettings writes lazily; sync puts the value in the file now, so that status can report a
    // failure and the code under test finds the file.
    settings.sync();
    QCOMPARE(settings.status(), QSettings::NoError);
}

} // namespace

class TestPreferences : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        // Test mode sends the standard locations to separate folders, so the default-location
        // tests leave the user's own settings and data alone.
        QStandardPaths::setTestModeEnabled(true);
        QCoreApplication::setOrganizationName(u"Tovi"_s);
        QCoreApplication::setApplicationName(u"tovi"_s);
    }

    void writesAreStoredAndSaySo()
    {
        QTemporaryDir folder;
        const QString ini = folder.filePath(u"preferences.ini"_s);
        {
            // The block ends the first store before the second opens, so a value held just in the
            // first object would be gone.
            SettingsPreferences preferences(ini);
            QVERIFY(preferences.SetString(u"FirstRun"_s, u"azi"_s));
        }
        SettingsPreferences again(ini);
        QVERIFY(again.Has(u"FirstRun"_s));
        QCOMPARE(again.GetString(u"FirstRun"_s), u"azi"_s);
    }

    // A store that cannot be written says so, and what it held before stays whole: a lost
    // "FirstRun" would make the next start a first run.
    void failedWritesSaySoAndKeepTheStore_data()
    {
        QTest::addColumn<bool>("fullDisk"); // else a folder where the file should be
        QTest::newRow("a full disk") << true;
        QTest::newRow("a folder in the file's place") << false;
    }
    void failedWritesSaySoAndKeepTheStore()
    {
        QFETCH(bool, fullDisk);
        QTemporaryDir folder;
        const QString ini = folder.filePath(u"preferences.ini"_s);
        QByteArray before;
        if (fullDisk) {
            writeIni(ini, u"FirstRun"_s, u"Sat Jan 4 10:00:00 2025"_s);
            before = FileContent(ini);
        } else {
            QVERIFY(QDir(folder.path()).mkdir(u"preferences.ini"_s));
        }

        SettingsPreferences preferences(ini);
        rlimit limit{};
        QCOMPARE(::getrlimit(RLIMIT_FSIZE, &limit), 0);
        // A write past the size limit raises SIGXFSZ, which by default ends the process. Ignored,
        // it lets the write fail with an error instead, which the store then has to report.
        const auto previousHandler = std::signal(SIGXFSZ, SIG_IGN);
        if (fullDisk) {
            // Writes stop past a few bytes, as on a disk that fills up.
            const rlimit small{16, limit.rlim_max};
            // Just the soft limit drops to 16 bytes; the hard one stays, because an ordinary
            // process could not raise it again afterwards.
            QCOMPARE(::setrlimit(RLIMIT_FSIZE, &small), 0);
        }
        LogCapture log;
        // The 4000 characters go well past 16 bytes. The limit holds for the whole process, so it
        // is lifted right after this call, before the checks.
        const bool stored = preferences.SetString(u"Other"_s, QString(4000, u'x'));
        ::setrlimit(RLIMIT_FSIZE, &limit);
        std::signal(SIGXFSZ, previousHandler);

        QVERIFY(!stored);
        QCOMPARE(log.LinesStartingWith(u"[!] Could not write the preferences").size(), 1);
        if (fullDisk) {
            // The earlier content is itself longer than 16 bytes, so rewriting the file in place
            // under the limit would have cut it short.
            QCOMPARE(FileContent(ini), before);
            QVERIFY(SettingsPreferences(ini).Has(u"FirstRun"_s));
        }
    }

    // An earlier version kept its preferences where a Qt program without an organization
    // keeps them; they are taken over once, and the old file goes.
    void olderPreferencesAreTakenOverOnce_data()
    {
        QTest::addColumn<bool>("olderFile");
        QTest::addColumn<bool>("storeHasKeys");
        QTest::addColumn<bool>("otherProgramThere"); // shares the older folder
        QTest::addColumn<bool>("takenOver");
        QTest::newRow("older file, empty store") << true << false << false << true;
        QTest::newRow("older file beside another program's") << true << false << true << true;
        // The store's own value wins, and the older file is left where it is.
        QTest::newRow("store already written") << true << true << false << false;
        QTest::newRow("no older file") << false << false << false << false;
    }
    void olderPreferencesAreTakenOverOnce()
    {
        QFETCH(bool, olderFile);
        QFETCH(bool, storeHasKeys);
        QFETCH(bool, otherProgramThere);
        QFETCH(bool, takenOver);
        QTemporaryDir folder;
        const QString olderFolder = folder.filePath(u"Unknown Organization"_s);
        const QString older = olderFolder + u"/tovi.conf"_s;
        const QString ini = folder.filePath(u"Tovi/tovi.conf"_s);
        if (olderFile)
            writeIni(older, u"FirstRun"_s, u"Sat Jan 4 10:00:00 2025"_s);
        if (otherProgramThere)
            writeIni(olderFolder + u"/other.conf"_s, u"Key"_s, u"value"_s);
        if (storeHasKeys)
            writeIni(ini, u"FirstRun"_s, u"Mon Dec 21 09:00:00 2026"_s);

        SettingsPreferences preferences(ini);
        QCOMPARE(preferences.TakeOverOlderFile(older), takenOver);
        if (olderFile) {
            QCOMPARE(preferences.GetString(u"FirstRun"_s),
                     storeHasKeys ? u"Mon Dec 21 09:00:00 2026"_s : u"Sat Jan 4 10:00:00 2025"_s);
            QCOMPARE(SettingsPreferences(ini).Has(u"FirstRun"_s), true);
        }
        // The older file goes just when it was taken over. Its folder goes too if that leaves it
        // empty; another program's file keeps the folder, as in the second row. In the last row
        // neither was there to begin with.
        QCOMPARE(QFile::exists(older), olderFile && !takenOver);
        QCOMPARE(QDir(olderFolder).exists(), otherProgramThere || (olderFile && !takenOver));
        // Once is once: a second start finds nothing more to take.
        QVERIFY(!SettingsPreferences(ini).TakeOverOlderFile(older));
    }

    void theDefaultStoreIsUnderTheOrganization()
    {
        SettingsPreferences preferences;
        // GenericConfigLocation has no organization or application part, so both names in the path
        // are added by the store.
        QCOMPARE(preferences.FileName(),
                 QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
                     u"/Tovi/tovi.conf"_s);
    }

    // The data folder stays where earlier versions kept it, whatever the organization.
    void theDefaultDataFolderStaysWhereItWas()
    {
        const core::Result<QString> folder = platform::DataFolder();
        QVERIFY(folder);
        // Qt's AppDataLocation would put the organization into the path and give Tovi/tovi; the
        // generic location has no such part. The call also creates the folder, as the next check
        // needs.
        QCOMPARE(folder.Value(),
                 QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) +
                     u"/tovi"_s);
        QVERIFY(QFileInfo(folder.Value()).isDir());
    }

    void aDataFolderMustBeAFolder_data()
    {
        QTest::addColumn<QString>("named"); // under the temporary folder
        QTest::addColumn<QString>("error"); // empty when it is fine
        QTest::newRow("an existing folder") << u"data"_s << QString();
        QTest::newRow("a folder to make") << u"new/deeper"_s << QString();
        QTest::newRow("a file") << u"file"_s << u"/file is not a folder"_s;
        QTest::newRow("a folder under a file")
            << u"file/data"_s << u"/file/data cannot be created: Not a directory"_s;
    }
    void aDataFolderMustBeAFolder()
    {
        QFETCH(QString, named);
        QFETCH(QString, error);
        QTemporaryDir folder;
        QVERIFY(QDir(folder.path()).mkdir(u"data"_s));
        // Opened just to make an empty file, which stands in the way in the last two rows.
        QFile file(folder.filePath(u"file"_s));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.close();

        const core::Result<QString> result = platform::DataFolder(folder.filePath(named));
        QCOMPARE(bool(result), error.isEmpty());
        if (result) {
            QCOMPARE(result.Value(), folder.filePath(named));
            QVERIFY(QFileInfo(result.Value()).isDir());
        } else {
            // The rows leave out the temporary folder, whose name differs from run to run; it is
            // put in front here.
            QCOMPARE(result.GetError().ToString(), folder.path() + error);
        }
    }
};

QTEST_GUILESS_MAIN(TestPreferences)
#include "tst_preferences.moc"
