#include "CommonVariables.h"
#include "FileManager.h"
#include "TestSupport.h"
#include "records/Categories.h"
#include "records/FavoritesList.h"
#include "records/Quotes.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>
#include <sys/wait.h>
#include <unistd.h>

using namespace core;
using namespace Qt::StringLiterals;

namespace {

// A data folder with the shared state and the file operations on it.
struct Fixture {
    QTemporaryDir folder;
    StoredFiles files{folder.path()};
    QuoteState quotes;
    FavoritesState favorites;
    QuotesManager cache;
    FileManager manager{files, quotes, favorites, cache};

    QString path(const QString& name) const { return folder.filePath(name); }
    bool exists(const QString& name) const { return QFile::exists(path(name)); }
    void writeRaw(const QString& name, const QByteArray& bytes) const
    {
        QFile file(path(name));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }
    template <class T>
    T read(const QString& name)
    {
        QFile file(path(name));
        if (!file.open(QIODevice::ReadOnly))
            qFatal("missing %s", qPrintable(name));
        return nrbf::ReadRecord<T>(file.readAll()).Value();
    }
    QStringList damagedCopies() const
    {
        return QDir(folder.path()).entryList({u"*.damaged-*"_s}, QDir::Files);
    }
};

} // namespace

class TestFileManager : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void personalDataIsCreatedWithDefaults()
    {
        Fixture f;
        LogCapture log;
        const DateTime before = DateTime::Now();
        const PersonalData data = f.manager.LoadPersonalData();
        const DateTime after = DateTime::Now();

        QVERIFY(f.exists(CommonVariables::PersonalDataPathFile));
        QCOMPARE(log.LinesStartingWith(u"[#]"), QStringList{u"[#] Created new user data file"_s});
        QVERIFY(data.Notifications.NewQuotesNotification);
        QVERIFY(!data.Notifications.ScheduledNotification);
        QCOMPARE(data.Notifications.QuotesPerDay, 0);
        QCOMPARE(data.Notifications.StartingTime.TimeOfDay(), QTime(9, 0));
        QCOMPARE(data.Notifications.EndingTime.TimeOfDay(), QTime(18, 0));
        QCOMPARE(data.Notifications.StartingTime.Date(), QDate::currentDate());
        QCOMPARE(data.Notifications.StartingTime.Kind(), DateTimeKind::Unspecified);
        QVERIFY(data.Notifications.Days.isEmpty());
        QCOMPARE(data.Gestures, (Gestures{false, false, false}));
        QVERIFY(data.Music.Play);
        QCOMPARE(data.Music.MusicIndex, 1);
        QCOMPARE(data.Music.CustomMusicLocation, QString());
        QCOMPARE(data.Requests.CurrentRequestsSent, 0);
        const qint64 twelveHours = 12 * DateTime::TicksPerHour;
        QVERIFY(data.Requests.NextResetDate.Ticks() >= before.Ticks() + twelveHours);
        QVERIFY(data.Requests.NextResetDate.Ticks() <= after.Ticks() + twelveHours);
        QCOMPARE(f.read<PersonalData>(CommonVariables::PersonalDataPathFile), data);
    }

    void personalDataLoadsAndSaves()
    {
        Fixture f;
        f.quotes.PersonalData = f.manager.LoadPersonalData();
        f.quotes.PersonalData.Gestures.SlideTap = true;
        f.quotes.PersonalData.Notifications.Days = {WeekendDays::Monday, WeekendDays::Sunday};
        QVERIFY(f.manager.SavePersonalData());

        LogCapture log;
        const PersonalData loaded = f.manager.LoadPersonalData();
        QCOMPARE(loaded, f.quotes.PersonalData);
        QCOMPARE(log.LinesStartingWith(u"[#]"), QStringList{u"[#] Loaded with succes user's data"_s});
    }

    void savingWithoutAFileWritesNothing()
    {
        Fixture f;
        f.quotes.PersonalData = f.manager.LoadPersonalData();
        QVERIFY(QFile::remove(f.path(CommonVariables::PersonalDataPathFile)));
        QVERIFY(f.manager.SavePersonalData());
        QVERIFY(!f.exists(CommonVariables::PersonalDataPathFile));
    }

    void builtInTextSplitsAtEveryLineFeed_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("quotes");
        QTest::newRow("final line feed") << u"A\nB\n"_s << QStringList{u"A"_s, u"B"_s, u""_s};
        QTest::newRow("carriage returns stay")
            << u"A\r\nB"_s << QStringList{u"A\r"_s, u"B"_s};
        QTest::newRow("blank line, spaces kept")
            << u" A \n\n@B"_s << QStringList{u" A "_s, u""_s, u"@B"_s};
        QTest::newRow("empty text") << u""_s << QStringList{u""_s};
    }

    void builtInTextSplitsAtEveryLineFeed()
    {
        QFETCH(QString, text);
        QFETCH(QStringList, quotes);
        Fixture f;
        LogCapture log;
        QVERIFY(f.manager.ReadQuotesFromTextAsset(text));
        QCOMPARE(f.quotes.UnseenQuotes, quotes);
        const Quotes stored = f.read<Quotes>(CommonVariables::QuotesListPathFile);
        QCOMPARE(stored.List, quotes);
        QCOMPARE(stored.BuildNumber, 0);
        QCOMPARE(stored.LastUpdateTime, f.quotes.LastQuoteUpdates);
        QCOMPARE(log.LinesStartingWith(u"[#]"), QStringList{u"[#] Created quotes list with success"_s});
    }

    void fileKeepsTheWholeListWhileUnseenShrinks()
    {
        Fixture f;
        f.quotes.CurrentVersion = 9;
        QVERIFY(f.manager.CreateQuotesList({u"A"_s, u"B"_s, u"C"_s}));
        f.quotes.UnseenQuotes.removeAt(1);
        const Quotes stored = f.read<Quotes>(CommonVariables::QuotesListPathFile);
        QCOMPARE(stored.List, (QStringList{u"A"_s, u"B"_s, u"C"_s}));
        QCOMPARE(stored.BuildNumber, 9);
        QVERIFY(f.cache.GetCacheList().isEmpty()); // the callers fill the cache
    }

    void quoteFileLoadsIntoStateAndCache()
    {
        Fixture f;
        LogCapture log;
        QCOMPARE(f.manager.LoadQuotesFile(), FileManager::LoadResult::Missing);
        QVERIFY(log.Lines().isEmpty());

        f.files.Write(CommonVariables::QuotesListPathFile,
                      Quotes{{u"Unu"_s, u"Doi"_s}, 17, DateTime(5, DateTimeKind::Local)});
        QCOMPARE(f.manager.LoadQuotesFile(), FileManager::LoadResult::Loaded);
        QCOMPARE(f.quotes.UnseenQuotes, (QStringList{u"Unu"_s, u"Doi"_s}));
        QCOMPARE(f.quotes.CurrentVersion, 17);
        QCOMPARE(f.quotes.LastQuoteUpdates, DateTime(5, DateTimeKind::Local));
        QCOMPARE(f.cache.GetCacheList(), f.quotes.UnseenQuotes);
        QCOMPARE(log.LinesStartingWith(u"[#]"),
                 QStringList{u"[#] Loaded quotes from local file with version 17"_s});

        QStringList copy = f.cache.GetCacheList();
        copy.append(u"Trei"_s);
        QCOMPARE(f.cache.GetCacheList().size(), 2);
    }

    void categoriesAreSetUpOnce()
    {
        Fixture f;
        QVERIFY(f.manager.SetUpCategories());
        QCOMPARE(f.read<Categories>(CommonVariables::CategoriesPathFile).List,
                 QStringList{u"General"_s});
        QVERIFY(f.favorites.myQuoteCategories.isEmpty());

        f.favorites.myQuoteCategories = {u"General"_s, u"Iubire"_s};
        QVERIFY(f.manager.SaveFavoritesCategories());
        QVERIFY(f.manager.SetUpCategories());
        QCOMPARE(f.read<Categories>(CommonVariables::CategoriesPathFile).List.size(), 2);

        LogCapture log;
        f.favorites.myQuoteCategories.clear();
        QCOMPARE(f.manager.LoadFavoritesCategories(), FileManager::LoadResult::Loaded);
        QCOMPARE(f.favorites.myQuoteCategories, (QStringList{u"General"_s, u"Iubire"_s}));
        QCOMPARE(log.LinesStartingWith(u"[#]"), QStringList{u"[#] Loaded total 2 categories"_s});
    }

    void favoritesFileFollowsTheFavorites()
    {
        Fixture f;
        // No favorite and no file: a file with an empty list.
        QVERIFY(f.manager.SaveFavoritesFile());
        QVERIFY(f.read<FavoritesList>(CommonVariables::FavoriteListPathFile).Quotes.isEmpty());

        f.favorites.favoriteTovis = {{u"Unu"_s, u"General"_s}, {u"Doi"_s, u"Iubire"_s},
                                     {u"Trei\npatru"_s, u"General"_s}};
        f.favorites.favoriteCount = 3;
        QVERIFY(f.manager.SaveFavoritesFile());
        f.favorites = {};
        LogCapture log;
        QCOMPARE(f.manager.LoadFavoritesFile(), FileManager::LoadResult::Loaded);
        QCOMPARE(f.favorites.favoriteCount, 3);
        QCOMPARE(f.favorites.favoriteTovis[2].Text, u"Trei\npatru"_s);
        QCOMPARE(log.LinesStartingWith(u"[#]"), QStringList{u"[#] Loaded total 3 favorite quotes"_s});

        // The last favorite removed: the file goes, and a later load keeps memory as it is.
        f.favorites.favoriteTovis.clear();
        f.favorites.favoriteCount = 0;
        QVERIFY(f.manager.SaveFavoritesFile());
        QVERIFY(!f.exists(CommonVariables::FavoriteListPathFile));
        f.favorites.favoriteCount = 4;
        QCOMPARE(f.manager.LoadFavoritesFile(), FileManager::LoadResult::Missing);
        QCOMPARE(f.favorites.favoriteCount, 4);
    }

    // A damaged file is kept aside, said so in the log and to the caller, and replaced by
    // what the app would have on a first run.
    void damagedFilesAreKeptAsideAndFallBack_data()
    {
        QTest::addColumn<QString>("fileName");
        QTest::addColumn<QByteArray>("bytes");
        const QByteArray garbage = "this is not a data file";
        const QByteArray truncated = nrbf::WriteRecord(PersonalData{}).left(80);
        for (const QString& name : {CommonVariables::PersonalDataPathFile,
                                    CommonVariables::QuotesListPathFile,
                                    CommonVariables::FavoriteListPathFile,
                                    CommonVariables::CategoriesPathFile}) {
            QTest::addRow("%s, garbage", qPrintable(name)) << name << garbage;
            QTest::addRow("%s, truncated", qPrintable(name)) << name << truncated;
        }
        // A well-formed file of the wrong record is just as unusable.
        QTest::newRow("categories holding quotes")
            << CommonVariables::CategoriesPathFile << nrbf::WriteRecord(Quotes{});
    }

    void damagedFilesAreKeptAsideAndFallBack()
    {
        QFETCH(QString, fileName);
        QFETCH(QByteArray, bytes);
        Fixture f;
        f.manager.SetBuiltInQuotes([] { return u"Unu\nDoi"_s; });
        f.writeRaw(fileName, bytes);
        f.favorites.favoriteCount = 0;

        LogCapture log;
        if (fileName == CommonVariables::PersonalDataPathFile) {
            QCOMPARE(f.manager.LoadPersonalData(), PersonalData{f.manager.LoadPersonalData()});
            QCOMPARE(f.read<PersonalData>(fileName).Music.MusicIndex, 1);
        } else if (fileName == CommonVariables::QuotesListPathFile) {
            QCOMPARE(f.manager.LoadQuotesFile(), FileManager::LoadResult::Damaged);
            QCOMPARE(f.quotes.UnseenQuotes, (QStringList{u"Unu"_s, u"Doi"_s}));
            QCOMPARE(f.cache.GetCacheList(), f.quotes.UnseenQuotes);
            QCOMPARE(f.read<Quotes>(fileName).List.size(), 2);
        } else if (fileName == CommonVariables::FavoriteListPathFile) {
            QCOMPARE(f.manager.LoadFavoritesFile(), FileManager::LoadResult::Damaged);
            QVERIFY(f.favorites.favoriteTovis.isEmpty());
            QVERIFY(!f.exists(fileName));
        } else {
            QCOMPARE(f.manager.LoadFavoritesCategories(), FileManager::LoadResult::Damaged);
            QCOMPARE(f.favorites.myQuoteCategories, QStringList{u"General"_s});
            QCOMPARE(f.read<Categories>(fileName).List, QStringList{u"General"_s});
        }

        const QStringList kept = f.damagedCopies();
        QCOMPARE(kept.size(), 1);
        QVERIFY(kept.front().startsWith(fileName + u".damaged-"));
        QFile copy(f.path(kept.front()));
        QVERIFY(copy.open(QIODevice::ReadOnly));
        QCOMPARE(copy.readAll(), bytes);

        const QStringList warnings = log.LinesStartingWith(u"[!]");
        QCOMPARE(warnings.size(), 1);
        QVERIFY(warnings.front().contains(fileName));
        QVERIFY(warnings.front().contains(kept.front()));
        QCOMPARE(f.files.Problems().size(), 1);
        QCOMPARE(f.files.Problems().front().kind, StorageProblem::Kind::Damaged);
        QCOMPARE(f.files.Problems().front().keptAs, kept.front());
    }

    void secondDamageIsKeptBesideTheFirst()
    {
        Fixture f;
        f.writeRaw(CommonVariables::CategoriesPathFile, "broken once");
        f.manager.LoadFavoritesCategories();
        f.writeRaw(CommonVariables::CategoriesPathFile, "broken twice");
        f.manager.LoadFavoritesCategories();
        QCOMPARE(f.damagedCopies().size(), 2);
    }

    void failedWriteIsReported()
    {
        Fixture f;
        // A folder where the file should be: no save can replace it, even as root.
        QVERIFY(QDir(f.folder.path()).mkdir(CommonVariables::CategoriesPathFile));
        f.favorites.myQuoteCategories = {u"General"_s};
        LogCapture log;
        QVERIFY(!f.manager.SaveFavoritesCategories());
        QCOMPARE(f.files.Problems().size(), 1);
        QCOMPARE(f.files.Problems().front().kind, StorageProblem::Kind::WriteFailed);
        QCOMPARE(log.LinesStartingWith(u"[!]").size(), 1);
    }

    // A process killed in the middle of saves leaves a whole file: the one before or the
    // one being written.
    void killedDuringSaveLeavesAWholeFile()
    {
        Fixture f;
        Quotes quotes;
        for (int i = 0; i < 20000; ++i)
            quotes.List.append(u"Citatul numărul %1, cu diacritice: ăâîșț"_s.arg(i));
        QVERIFY(f.files.Write(CommonVariables::QuotesListPathFile, quotes));

        for (int round = 0; round < 6; ++round) {
            int ready[2];
            QCOMPARE(::pipe(ready), 0);
            const pid_t child = ::fork();
            QVERIFY(child >= 0);
            if (child == 0) {
                ::close(ready[0]);
                StoredFiles files(f.folder.path());
                Quotes next = quotes;
                for (int n = 1;; ++n) {
                    next.BuildNumber = n;
                    files.Write(CommonVariables::QuotesListPathFile, next);
                    if (n == round + 1)
                        (void)!::write(ready[1], "x", 1);
                }
            }
            ::close(ready[1]);
            char signal = 0;
            QCOMPARE(::read(ready[0], &signal, 1), ssize_t(1)); // saves are under way
            ::close(ready[0]);
            ::kill(child, SIGKILL);
            ::waitpid(child, nullptr, 0);

            const Quotes stored = f.read<Quotes>(CommonVariables::QuotesListPathFile);
            QCOMPARE(stored.List.size(), quotes.List.size());
            QVERIFY(stored.BuildNumber >= round + 1);
        }
    }
};

QTEST_GUILESS_MAIN(TestFileManager)
#include "tst_filemanager.moc"
