/*
 * Runs Obsolete::MigrateOlderFiles on a temporary folder filled with chosen older files, then
 * checks which files remain, what the new records hold and what was logged. Each migration slot
 * builds its own Fixture, so nothing on disk passes from one slot to the next. Slots that check
 * the log create LogCapture after the setup writes and before the migration, so that the expected
 * lines concern the migration alone. The music index conversion is tested separately, as a table
 * of values with no files.
 */
#include "CommonVariables.h"
#include "FileManager.h"
#include "Obsolete.h"
#include "TestSupport.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <cmath>

using namespace core;
using namespace Qt::StringLiterals;

namespace {

struct Fixture {
    QTemporaryDir folder;
    // Must stay below folder: members are initialised in declaration order, and this one needs the
    // folder's path.
    StoredFiles files{folder.path()};

    bool exists(const QString& name) const { return QFile::exists(folder.filePath(name)); }
    template <class T>
    void write(const QString& name, const T& record)
    {
        // A failing QVERIFY leaves only this helper; the slot that called it is marked failed but
        // runs on. It also needs a void function, since it expands to a plain return.
        QVERIFY(files.Write(name, record));
    }
    // Goes around StoredFiles, so a test can leave bytes that are no valid record.
    void writeRaw(const QString& name, const QByteArray& bytes)
    {
        QFile file(folder.filePath(name));
        QVERIFY(file.open(QIODevice::WriteOnly));
        // The QFile destructor flushes and closes on return, so the bytes are on disk before the
        // migration looks for them.
        file.write(bytes);
    }
    template <class T>
    T read(const QString& name)
    {
        return files.Read<T>(name).record;
    }
    // QDir sorts by name, ignoring case, unless told otherwise, so expected lists must be in name
    // order, not in order of creation.
    QStringList fileNames() const { return QDir(folder.path()).entryList(QDir::Files); }
};

// The second text contains "@— " to show that migration carries it over whole instead of splitting
// it. The two number lists have no counterpart in the expected favorites.
const Obsolete::Favorites threeFavorites{{u"Unu"_s, u"Doi@— Autor"_s, u"Trei"_s}, {4, 5}, {1}};

} // namespace

class TestMigration : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void nothingToMigrate()
    {
        Fixture f;
        f.write(CommonVariables::PersonalDataPathFile, PersonalData{});
        LogCapture log;
        Obsolete::MigrateOlderFiles(f.files);
        QVERIFY(log.Lines().isEmpty());
        // Also shows that no empty favorites file is created when there is nothing to convert.
        QCOMPARE(f.fileNames(), QStringList{CommonVariables::PersonalDataPathFile});
    }

    void olderQuoteListIsOnlyDeleted()
    {
        Fixture f;
        // These bytes are not a valid record. An attempt to parse them would be reported, as for
        // the damaged file further down, so the empty log shows that the file goes unread.
        f.writeRaw(CommonVariables::Obsolete_QuotesPath, "never read");
        LogCapture log;
        Obsolete::MigrateOlderFiles(f.files);
        QVERIFY(f.fileNames().isEmpty());
        QVERIFY(log.Lines().isEmpty());
    }

    void favoritesAreFiledUnderGeneral()
    {
        Fixture f;
        f.write(CommonVariables::Obsolete_FavoritesPath, threeFavorites);
        LogCapture log;
        Obsolete::MigrateOlderFiles(f.files);

        const auto favorites = f.read<FavoritesList>(CommonVariables::FavoriteListPathFile);
        QCOMPARE(favorites.Quotes, (QList<QuoteWithCategory>{{u"Unu"_s, u"General"_s},
                                                             {u"Doi@— Autor"_s, u"General"_s},
                                                             {u"Trei"_s, u"General"_s}}));
        QVERIFY(!f.exists(CommonVariables::Obsolete_FavoritesPath));
        // Without older user data no settings file may appear, since it would hold nothing but
        // defaults.
        QVERIFY(!f.exists(CommonVariables::PersonalDataPathFile));
        QCOMPARE(log.LinesStartingWith(u"[#]"),
                 (QStringList{u"[#] Converted from obsolete favorites with success"_s,
                              u"[#] Created new favorites list file from obsolete"_s}));
    }

    void userDataReplacesTheCurrentSettings()
    {
        Fixture f;
        PersonalData current;
        // Turned on so that merging into the current settings, rather than replacing them, would
        // be noticed.
        current.Gestures.LongTap = true;
        f.write(CommonVariables::PersonalDataPathFile, current);
        f.write(CommonVariables::Obsolete_UserDataPath,
                Obsolete::UserData{3.5f, true, false, true, 1.0f, u"/old/song.mp3"_s});
        Obsolete::MigrateOlderFiles(f.files);

        const auto data = f.read<PersonalData>(CommonVariables::PersonalDataPathFile);
        QVERIFY(!data.Notifications.NewQuotesNotification);
        QVERIFY(data.Music.Play);
        // The older 1.0f becomes track 2, as in the conversion table below.
        QCOMPARE(data.Music.MusicIndex, 2);
        // The older song path is dropped. QString compares null and empty as equal, so either
        // passes here.
        QCOMPARE(data.Music.CustomMusicLocation, u""_s);
        QVERIFY(!data.Gestures.LongTap); // the older data wins over the current file
        QCOMPARE(data.Notifications.QuotesPerDay, 0);
        QVERIFY(!f.exists(CommonVariables::Obsolete_UserDataPath));
    }

    void bothFilesLogInOrder()
    {
        Fixture f;
        f.write(CommonVariables::Obsolete_FavoritesPath, threeFavorites);
        f.write(CommonVariables::Obsolete_UserDataPath, Obsolete::UserData{});
        f.writeRaw(CommonVariables::Obsolete_QuotesPath, "x");
        LogCapture log;
        Obsolete::MigrateOlderFiles(f.files);
        // Both conversions are logged before either new file, so the steps are grouped by kind and
        // not by file. The deleted quote list adds no line of this kind.
        QCOMPARE(log.LinesStartingWith(u"[#]"),
                 (QStringList{u"[#] Converted from obsolete favorites with success"_s,
                              u"[#] Converted from obsolete user data with success"_s,
                              u"[#] Created new favorites list file from obsolete"_s,
                              u"[#] Created new personal data file from obsolete"_s}));
        QCOMPARE(f.fileNames(), (QStringList{CommonVariables::FavoriteListPathFile,
                                             CommonVariables::PersonalDataPathFile}));
    }

    void musicIndexConversion_data()
    {
        QTest::addColumn<float>("older");
        QTest::addColumn<int>("track");
        // Only exactly 1 gives track 2; everything else gives track 1. The 1.5 row rules out
        // truncation, which would treat it like 1 and give 2. NaN and infinity have no int value,
        // and converting them directly would be undefined behaviour.
        QTest::newRow("0") << 0.0f << 1;
        QTest::newRow("0.5") << 0.5f << 1;
        QTest::newRow("1") << 1.0f << 2;
        QTest::newRow("1.5") << 1.5f << 1;
        QTest::newRow("2") << 2.0f << 1;
        QTest::newRow("-1") << -1.0f << 1;
        QTest::newRow("-0.5") << -0.5f << 1;
        QTest::newRow("NaN") << std::nanf("") << 1;
        QTest::newRow("infinity") << std::numeric_limits<float>::infinity() << 1;
    }

    void musicIndexConversion()
    {
        QFETCH(float, older);
        QFETCH(int, track);
        QCOMPARE(Obsolete::Conversion::ConvertMusicIndex(older), track);
    }

    // An older file that cannot be read is kept aside; the other one still migrates.
    void damagedOlderFileIsKeptAside()
    {
        Fixture f;
        f.writeRaw(CommonVariables::Obsolete_FavoritesPath, "damaged");
        f.write(CommonVariables::Obsolete_UserDataPath, Obsolete::UserData{});
        LogCapture log;
        Obsolete::MigrateOlderFiles(f.files);
        QVERIFY(f.exists(CommonVariables::PersonalDataPathFile));
        QVERIFY(!f.exists(CommonVariables::FavoriteListPathFile));
        QVERIFY(!f.exists(CommonVariables::Obsolete_FavoritesPath));
        // The file set aside keeps its full old name and gains a ".damaged-" suffix, so the old
        // name is free again while the bytes can still be found.
        const QStringList kept = QDir(f.folder.path()).entryList({u"*.damaged-*"_s});
        QCOMPARE(kept.size(), 1);
        QVERIFY(kept.front().startsWith(CommonVariables::Obsolete_FavoritesPath));
        // One damaged file gives one warning line and one entry in Problems(), so the failure is
        // neither silent nor reported twice.
        QCOMPARE(log.LinesStartingWith(u"[!]").size(), 1);
        QCOMPARE(f.files.Problems().size(), 1);
    }
};

QTEST_GUILESS_MAIN(TestMigration)
#include "tst_migration.moc"
