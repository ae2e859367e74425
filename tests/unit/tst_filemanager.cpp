/*
 * Tests how the app's data files are loaded, saved and recovered, using real files in a temporary
 * folder. Most tests build a Fixture, change its shared state or put bytes on disk, call the
 * manager, and then compare three things: the state in memory, the file read back directly, and
 * the problems and log lines reported. Missing, damaged and unreadable files are kept apart
 * throughout, since each has its own outcome. Some tests use system means such as fork, file size
 * limits, FIFOs and changed permissions, so they need a Unix system. Several cases depend on
 * order: the log capture starts just before the call it watches, and the state is filled before it
 * is saved.
 */
#include "CommonVariables.h"
#include "FileManager.h"
#include "TestSupport.h"
#include "records/Categories.h"
#include "records/FavoritesList.h"
#include "records/OwnQuotes.h"
#include "records/Quotes.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>
#include <fcntl.h>
#include <functional>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace core;
using namespace Qt::StringLiterals;

namespace {

// A data folder with the shared state and the file operations on it.
struct Fixture {
    // The order of these members matters. The folder must exist before `files` takes its path, and
    // the manager is built from the four members above it. Destruction runs the other way, so the
    // folder is deleted last.
    QTemporaryDir folder;
    StoredFiles files{folder.path()};
    QuoteState quotes;
    FavoritesState favorites;
    QuotesManager cache;
    FileManager manager{files, quotes, favorites, cache};

    QString path(const QString& name) const { return folder.filePath(name); }
    bool exists(const QString& name) const { return QFile::exists(path(name)); }
    // Writes past StoredFiles, so a test can plant any bytes without adding to the problems or the
    // log. A failed QVERIFY in here leaves only this helper, not the test that called it.
    void writeRaw(const QString& name, const QByteArray& bytes) const
    {
        QFile file(path(name));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }
    void setModified(const QString& name, const QDateTime& when) const
    {
        QFile file(path(name));
        // Setting a file time needs an open file; opening it for reading leaves its content alone.
        QVERIFY(file.open(QIODevice::ReadOnly));
        QVERIFY(file.setFileTime(when, QFileDevice::FileModificationTime));
    }
    // Reads the file from disk without the manager, so a test sees what was stored rather than
    // what is in memory. It returns a value, which rules out QVERIFY, so a missing file ends the
    // whole run through qFatal.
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
        // QDir::System is needed for the entries that are not regular files, such as a FIFO that
        // was put aside; QDir::Files alone would pass over them.
        return QDir(folder.path()).entryList({u"*.damaged-*"_s}, QDir::Files | QDir::System);
    }
};

// Loads `fileName` the way the app does, falling back as the app does.
StoredFiles::ReadStatus loadAsTheAppDoes(Fixture& f, const QString& fileName)
{
    // LoadPersonalData returns the data and no status, so the status is worked out from the last
    // recorded problem. With no problem it counts as Loaded, even when the file was missing and
    // has just been created. A problem left by an earlier call on the same fixture would be
    // counted too.
    if (fileName == CommonVariables::PersonalDataPathFile) {
        f.quotes.PersonalData = f.manager.LoadPersonalData();
        return f.files.Problems().isEmpty() ? StoredFiles::ReadStatus::Loaded
               : f.files.Problems().back().kind == StorageProblem::Kind::Unreadable
                   ? StoredFiles::ReadStatus::Unreadable
                   : StoredFiles::ReadStatus::Damaged;
    }
    if (fileName == CommonVariables::QuotesListPathFile)
        return f.manager.LoadQuotesFile();
    if (fileName == CommonVariables::FavoriteListPathFile)
        return f.manager.LoadFavoritesFile();
    if (fileName == CommonVariables::OwnQuotesPathFile)
        return f.manager.LoadOwnQuotesFile();
    // Whatever name is left is taken for the categories file, here and in the function below.
    return f.manager.LoadFavoritesCategories();
}

// Saves what `fileName` holds, as a change of it would.
bool saveAsTheAppDoes(Fixture& f, const QString& fileName)
{
    if (fileName == CommonVariables::PersonalDataPathFile)
        return f.manager.SavePersonalData();
    if (fileName == CommonVariables::QuotesListPathFile)
        return f.manager.CreateQuotesList({u"Nou"_s});
    if (fileName == CommonVariables::FavoriteListPathFile) {
        // The list and its count are separate fields, and whoever changes one has to keep the
        // other in step.
        f.favorites.favoriteTovis = {{u"Nou"_s, u"General"_s}};
        f.favorites.favoriteCount = 1;
        return f.manager.SaveFavoritesFile();
    }
    if (fileName == CommonVariables::OwnQuotesPathFile)
        return f.manager.SaveOwnQuotes({u"Al meu, nou"_s});
    return f.manager.SaveFavoritesCategories();
}

// Permissions do not hold for root: as root, `check` runs in a child that has become
// nobody, and its verdict comes back through the exit status.
void runUnprivileged(const QString& folder, const std::function<void()>& check)
{
    // An ordinary user is already held by permissions, so the check runs in this process and its
    // failures count directly.
    if (::geteuid() != 0)
        return check();
    // A QTemporaryDir is open to its owner alone. Opening it to others lets the child reach,
    // replace and delete entries in it, so a file that survives does so because the manager left
    // it, not because the folder was closed.
    QVERIFY(QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                              QFileDevice::ExeOwner | QFileDevice::ReadOther |
                                              QFileDevice::WriteOther | QFileDevice::ExeOther));
    // Output still in the buffer would be copied by fork and printed by both processes.
    std::fflush(stdout);
    const pid_t child = ::fork();
    QVERIFY(child >= 0);
    if (child == 0) {
        // The group goes first, since a process that has given up root may no longer change it.
        // Exit status 3 tells a failed switch from a failed check, which gives 1.
        if (::setgid(65534) != 0 || ::setuid(65534) != 0)
            ::_exit(3);
        // The child works on a copy of memory. What `check` changes in the fixture is lost to the
        // parent, which sees only the disk and the exit status, so checks on memory belong inside
        // `check`.
        check();
        // _exit writes out no buffers, hence the flush. It also runs no destructors, which keeps
        // the child from deleting the temporary folder the parent still uses.
        std::fflush(stdout);
        ::_exit(QTest::currentTestFailed() ? 1 : 0);
    }
    int status = 0;
    QCOMPARE(::waitpid(child, &status, 0), child);
    // A child ended by a signal has no exit status of its own, so WIFEXITED comes first; a crash
    // then counts as a failure.
    QVERIFY2(WIFEXITED(status) && WEXITSTATUS(status) == 0, "the unprivileged check failed");
}

// PersonalData as versions before the own quotes wrote and read it.
struct EarlierPersonalData {
    // The record goes under the name PersonalData, not the C++ name of this struct. That lets the
    // two layouts read each other's bytes in the tests below.
    static constexpr QStringView ClassName = u"PersonalData";
    // The core:: prefix is required, as the member has the same name as its type.
    core::Notifications Notifications;
    core::Gestures Gestures;
    core::Music Music;
    core::Requests Requests;
    // Self is deduced, so one list of members can serve both a const object being written and a
    // changeable one being read. The names passed to `visit` tie a value to its member, so they
    // must match those of the current record.
    template <class Self, class Visitor>
    static void Members(Self& self, Visitor&& visit)
    {
        visit(u"Notifications", self.Notifications);
        visit(u"Gestures", self.Gestures);
        visit(u"Music", self.Music);
        // The list ends here on purpose: IncludeOwnQuotes is the member this layout does not have.
        visit(u"Requests", self.Requests);
    }
};

// The notification settings as versions before the choice of their quotes' source wrote and
// read them, inside the personal data of those versions.
struct EarlierNotifications {
    static constexpr QStringView ClassName = u"Notifications";
    bool NewQuotesNotification = true;
    bool ScheduledNotification = false;
    std::int32_t QuotesPerDay = 0;
    core::DateTime StartingTime;
    core::DateTime EndingTime;
    QList<core::WeekendDays> Days;
    template <class Self, class Visitor>
    static void Members(Self& self, Visitor&& visit)
    {
        visit(u"NewQuotesNotification", self.NewQuotesNotification);
        visit(u"ScheduledNotification", self.ScheduledNotification);
        visit(u"QuotesPerDay", self.QuotesPerDay);
        visit(u"StartingTime", self.StartingTime);
        visit(u"EndingTime", self.EndingTime);
        // QuotesSource is missing from this list, and that is the only thing the tests need from
        // this older layout.
        visit(u"Days", self.Days);
    }
};
struct PersonalDataBeforeSource {
    static constexpr QStringView ClassName = u"PersonalData";
    // The older settings sit under the same member name as the current ones, so the difference
    // between versions lies one level down, inside a nested record.
    EarlierNotifications Notifications;
    core::Gestures Gestures;
    core::Music Music;
    core::Requests Requests;
    // This layout already has the switch for the own quotes; it comes between EarlierPersonalData
    // and the current record.
    bool IncludeOwnQuotes = true;
    template <class Self, class Visitor>
    static void Members(Self& self, Visitor&& visit)
    {
        visit(u"Notifications", self.Notifications);
        visit(u"Gestures", self.Gestures);
        visit(u"Music", self.Music);
        visit(u"Requests", self.Requests);
        visit(u"IncludeOwnQuotes", self.IncludeOwnQuotes);
    }
};

} // namespace

// Nearly every test makes its own Fixture, and so its own folder and state, which lets them run
// alone or in any order.
class TestFileManager : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void personalDataIsCreatedWithDefaults()
    {
        Fixture f;
        LogCapture log;
        // The reset date is set from the clock during the load. Times taken before and after give
        // the range it has to fall in, so no exact time is needed.
        const DateTime before = DateTime::Now();
        const PersonalData data = f.manager.LoadPersonalData();
        const DateTime after = DateTime::Now();

        QVERIFY(f.exists(CommonVariables::PersonalDataPathFile));
        // The whole list of lines is compared, so a second message would fail as well.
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
        // Ticks are compared as numbers: twelve hours are added to both ends, and the stored date
        // must lie between them, ends included.
        QVERIFY(data.Requests.NextResetDate.Ticks() >= before.Ticks() + twelveHours);
        QVERIFY(data.Requests.NextResetDate.Ticks() <= after.Ticks() + twelveHours);
        // The defaults have to reach the disk as they were returned, or the next start would see
        // other settings than this one.
        QCOMPARE(f.read<PersonalData>(CommonVariables::PersonalDataPathFile), data);
    }

    void personalDataLoadsAndSaves()
    {
        Fixture f;
        // SavePersonalData takes no argument and writes what the shared state holds, so the loaded
        // data has to be put there first.
        f.quotes.PersonalData = f.manager.LoadPersonalData();
        f.quotes.PersonalData.Gestures.SlideTap = true;
        f.quotes.PersonalData.Notifications.Days = {WeekendDays::Monday, WeekendDays::Sunday};
        QVERIFY(f.manager.SavePersonalData());

        // Capture starts after the first load and the save, so only the line of the second load is
        // compared.
        LogCapture log;
        const PersonalData loaded = f.manager.LoadPersonalData();
        QCOMPARE(loaded, f.quotes.PersonalData);
        QCOMPARE(log.LinesStartingWith(u"[#]"),
                 QStringList{u"[#] Loaded with succes user's data"_s});
    }

    void savingWithoutAFileWritesNothing()
    {
        Fixture f;
        f.quotes.PersonalData = f.manager.LoadPersonalData();
        QVERIFY(QFile::remove(f.path(CommonVariables::PersonalDataPathFile)));
        // A missing file is not a failure: the call returns true, yet it does not bring the file
        // back. Code that needs the file on disk must load first, which creates it.
        QVERIFY(f.manager.SavePersonalData());
        QVERIFY(!f.exists(CommonVariables::PersonalDataPathFile));
    }

    void builtInTextSplitsAtEveryLineFeed_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("quotes");
        // Each line feed separates two quotes, so a final one leaves an empty quote at the end:
        // "A\nB\n" gives three entries, not two.
        QTest::newRow("final line feed") << u"A\nB\n"_s << QStringList{u"A"_s, u"B"_s, u""_s};
        // Only the line feed is cut away. The carriage return before it stays as the last
        // character of the quote.
        QTest::newRow("carriage returns stay") << u"A\r\nB"_s << QStringList{u"A\r"_s, u"B"_s};
        QTest::newRow("blank line, spaces kept")
            << u" A \n\n@B"_s << QStringList{u" A "_s, u""_s, u"@B"_s};
        // Empty text gives a list with one empty quote, not an empty list.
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
        // The version in a fresh state is 0, and the list built from the built-in text is stored
        // under it.
        QCOMPARE(stored.BuildNumber, 0);
        // The file and the state carry the same time, so a restart shows the same last update.
        QCOMPARE(stored.LastUpdateTime, f.quotes.LastQuoteUpdates);
        QCOMPARE(log.LinesStartingWith(u"[#]"),
                 QStringList{u"[#] Created quotes list with success"_s});
    }

    void fileKeepsTheWholeListWhileUnseenShrinks()
    {
        Fixture f;
        // The version is set before the list is created, because CreateQuotesList stores the
        // current one as BuildNumber.
        f.quotes.CurrentVersion = 9;
        QVERIFY(f.manager.CreateQuotesList({u"A"_s, u"B"_s, u"C"_s}));
        // Takes B out in memory only. The file must still hold A, B and C, so quotes already seen
        // are not lost from it.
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
        // A missing quotes file is an ordinary case: the caller gets Missing, and nothing is
        // logged.
        QCOMPARE(f.manager.LoadQuotesFile(), FileManager::LoadResult::Missing);
        QVERIFY(log.Lines().isEmpty());

        f.files.Write(CommonVariables::QuotesListPathFile,
                      Quotes{{u"Unu"_s, u"Doi"_s}, 17, DateTime(5, DateTimeKind::Local)});
        QCOMPARE(f.manager.LoadQuotesFile(), FileManager::LoadResult::Loaded);
        QCOMPARE(f.quotes.UnseenQuotes, (QStringList{u"Unu"_s, u"Doi"_s}));
        QCOMPARE(f.quotes.CurrentVersion, 17);
        QCOMPARE(f.quotes.LastQuoteUpdates, DateTime(5, DateTimeKind::Local));
        // Loading fills the cache as well, unlike CreateQuotesList, which leaves that to its
        // callers.
        QCOMPARE(f.cache.GetCacheList(), f.quotes.UnseenQuotes);
        QCOMPARE(log.LinesStartingWith(u"[#]"),
                 QStringList{u"[#] Loaded quotes from local file with version 17"_s});

        // Appending to the returned list must not reach the cache, which still has two entries
        // afterwards.
        QStringList copy = f.cache.GetCacheList();
        copy.append(u"Trei"_s);
        QCOMPARE(f.cache.GetCacheList().size(), 2);
    }

    // The texts of a list are decoded into blocks they share: they must stand on their own
    // once the file is closed and replaced, and changing one must leave its neighbours alone.
    void quoteTextsStandOnTheirOwn()
    {
        Fixture f;
        Quotes written;
        // Each text has its own number, so one that moved or took in part of its neighbour would
        // differ from what was written.
        for (int i = 0; i < 30'000; ++i)
            written.List.append(
                u"Citatul %1: înțelepciunea își are rădăcina în școală, ș și ț."_s.arg(i));
        QVERIFY(f.files.Write(CommonVariables::QuotesListPathFile, written));
        // 1 << 21 is 2,097,152 bytes, which 30,000 texts pass with about 70 bytes each. If the
        // text above gets much shorter, this check fails before the rest loses its meaning.
        QVERIFY(QFileInfo(f.path(CommonVariables::QuotesListPathFile)).size() >
                1 << 21); // many blocks

        QCOMPARE(f.manager.LoadQuotesFile(), FileManager::LoadResult::Loaded);
        // The file is replaced and then removed before the comparison, so a text still leaning on
        // its content could not go unnoticed.
        QVERIFY(f.files.Write(CommonVariables::QuotesListPathFile, Quotes{{u"Altul"_s}, 1, {}}));
        QVERIFY(f.files.Remove(CommonVariables::QuotesListPathFile));
        QCOMPARE(f.quotes.UnseenQuotes, written.List);

        QStringList loaded = f.quotes.UnseenQuotes;
        // The state and the cache give up their lists so that `loaded` is the last list holding
        // the texts. Once it is cleared too, only `kept` and `next` remain of them.
        f.quotes.UnseenQuotes.clear();
        f.cache.InitCacheList({});
        QString kept = loaded[1];
        QString next = loaded[2];
        loaded.clear();
        // Growing and then changing one text are the two operations that could spill into the text
        // stored beside it. `next` is that neighbour, and it must still equal what was written.
        kept.append(u" — adăugat"_s);
        kept[0] = u'c';
        QCOMPARE(next, written.List[2]);
        next.clear(); // `kept` may now be the last text of its block
        kept.append(u'!');
        // The expected value is built from the written text: its first letter replaced by c, then
        // both additions in the order they were made.
        QCOMPARE(kept, u'c' + written.List[1].sliced(1) + u" — adăugat!"_s);
    }

    void categoriesAreSetUpOnce()
    {
        Fixture f;
        // The first call finds no file and writes one with General.
        QVERIFY(f.manager.SetUpCategories());
        QCOMPARE(f.read<Categories>(CommonVariables::CategoriesPathFile).List,
                 QStringList{u"General"_s});
        // Setting up touches only the file; the list in memory is filled by
        // LoadFavoritesCategories.
        QVERIFY(f.favorites.myQuoteCategories.isEmpty());

        f.favorites.myQuoteCategories = {u"General"_s, u"Iubire"_s};
        QVERIFY(f.manager.SaveFavoritesCategories());
        // With a file in place, the second call must leave it alone. Writing the default again
        // would cut the two categories back to one.
        QVERIFY(f.manager.SetUpCategories());
        QCOMPARE(f.read<Categories>(CommonVariables::CategoriesPathFile).List.size(), 2);

        LogCapture log;
        // Memory is emptied first, so the two categories compared below can only come from the
        // file.
        f.favorites.myQuoteCategories.clear();
        QCOMPARE(f.manager.LoadFavoritesCategories(), FileManager::LoadResult::Loaded);
        QCOMPARE(f.favorites.myQuoteCategories, (QStringList{u"General"_s, u"Iubire"_s}));
        QCOMPARE(log.LinesStartingWith(u"[#]"), QStringList{u"[#] Loaded total 2 categories"_s});
    }

    // Saving without favorites has two outcomes, depending on the disk: with no file yet, one with
    // an empty list is written, while an existing file is removed.
    void favoritesFileFollowsTheFavorites()
    {
        Fixture f;
        // No favorite and no file: a file with an empty list.
        QVERIFY(f.manager.SaveFavoritesFile());
        QVERIFY(f.read<FavoritesList>(CommonVariables::FavoriteListPathFile).Quotes.isEmpty());

        // The third text has a line feed inside, which must survive. Unlike the built-in text, a
        // stored list is not cut into lines.
        f.favorites.favoriteTovis = {
            {u"Unu"_s, u"General"_s}, {u"Doi"_s, u"Iubire"_s}, {u"Trei\npatru"_s, u"General"_s}};
        f.favorites.favoriteCount = 3;
        QVERIFY(f.manager.SaveFavoritesFile());
        // Clears the list and the count together, so both have to be restored by the load.
        f.favorites = {};
        LogCapture log;
        QCOMPARE(f.manager.LoadFavoritesFile(), FileManager::LoadResult::Loaded);
        QCOMPARE(f.favorites.favoriteCount, 3);
        QCOMPARE(f.favorites.favoriteTovis[2].Text, u"Trei\npatru"_s);
        QCOMPARE(log.LinesStartingWith(u"[#]"),
                 QStringList{u"[#] Loaded total 3 favorite quotes"_s});

        // The last favorite removed: the file goes, and a later load keeps memory as it is.
        f.favorites.favoriteTovis.clear();
        f.favorites.favoriteCount = 0;
        QVERIFY(f.manager.SaveFavoritesFile());
        QVERIFY(!f.exists(CommonVariables::FavoriteListPathFile));
        // A count of 4 with an empty list serves as a marker: if the load touched the state
        // without a file, the marker would be gone.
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
        // The first 80 bytes of a valid record: unlike the garbage, it starts as a real file does
        // and then breaks off.
        const QByteArray truncated = nrbf::WriteRecord(PersonalData{}).left(80);
        for (const QString& name :
             {CommonVariables::PersonalDataPathFile, CommonVariables::QuotesListPathFile,
              CommonVariables::FavoriteListPathFile, CommonVariables::CategoriesPathFile,
              CommonVariables::OwnQuotesPathFile}) {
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
        // A damaged quotes file is replaced from the built-in text, so its supplier has to be set
        // before the load. "Unu\nDoi" gives two quotes.
        f.manager.SetBuiltInQuotes([] { return u"Unu\nDoi"_s; });
        f.writeRaw(fileName, bytes);
        f.favorites.favoriteCount = 0;

        LogCapture log;
        if (fileName == CommonVariables::PersonalDataPathFile) {
            // Loads twice in one statement. One call meets the damage and writes the defaults, the
            // other reads them back, and both must agree, including the reset date taken from the
            // clock. The single warning expected below shows that the second load found nothing
            // wrong.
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
            // No new file is written here, because having no favorites file is a normal state. The
            // quotes and categories files, in contrast, are written again.
            QVERIFY(!f.exists(fileName));
        } else if (fileName == CommonVariables::OwnQuotesPathFile) {
            // Something is already in memory before the load. Damage must clear it rather than
            // leave quotes that no file holds.
            f.quotes.OwnQuotes = {u"din altă parte"_s};
            QCOMPARE(f.manager.LoadOwnQuotesFile(), FileManager::LoadResult::Damaged);
            QVERIFY(f.quotes.OwnQuotes.isEmpty());
            QVERIFY(!f.exists(fileName));
        } else {
            QCOMPARE(f.manager.LoadFavoritesCategories(), FileManager::LoadResult::Damaged);
            QCOMPARE(f.favorites.myQuoteCategories, QStringList{u"General"_s});
            QCOMPARE(f.read<Categories>(fileName).List, QStringList{u"General"_s});
        }

        const QStringList kept = f.damagedCopies();
        QCOMPARE(kept.size(), 1);
        // The copy keeps the full file name in front of the suffix, so it is clear which file it
        // came from.
        QVERIFY(kept.front().startsWith(fileName + u".damaged-"));
        QFile copy(f.path(kept.front()));
        QVERIFY(copy.open(QIODevice::ReadOnly));
        // The copy must be the damaged bytes exactly, so whatever can still be recovered from them
        // is there.
        QCOMPARE(copy.readAll(), bytes);

        // One warning has to name both the file and its copy. The same facts go to the caller
        // through Problems.
        const QStringList warnings = log.LinesStartingWith(u"[!]");
        QCOMPARE(warnings.size(), 1);
        QVERIFY(warnings.front().contains(fileName));
        QVERIFY(warnings.front().contains(kept.front()));
        QCOMPARE(f.files.Problems().size(), 1);
        QCOMPARE(f.files.Problems().front().kind, StorageProblem::Kind::Damaged);
        QCOMPARE(f.files.Problems().front().keptAs, kept.front());
    }

    // The own quotes have a file of their own, which a new list from the server never
    // touches; they join the draw as long as the home page is to draw them, before and after
    // the update and after a restart.
    void ownQuotesOutliveAServerUpdateAndARestart()
    {
        Fixture f;
        QVERIFY(f.manager.CreateQuotesList({u"Din listă"_s}));
        const QStringList own{u"Al meu@— Eu"_s, u"Încă unul, tot al meu"_s};
        QVERIFY(f.manager.SaveOwnQuotes(own));
        QCOMPARE(f.read<OwnQuotes>(CommonVariables::OwnQuotesPathFile).List, own);
        // The draw is the list followed by the own quotes, in this order.
        QCOMPARE(f.quotes.UnseenQuotes, QStringList{u"Din listă"_s} + own);

        f.quotes.CurrentVersion = 7;
        QVERIFY(f.manager.CreateQuotesList({u"Nou de pe server"_s, u"Din listă"_s}));
        QCOMPARE(f.quotes.UnseenQuotes, (QStringList{u"Nou de pe server"_s, u"Din listă"_s} + own));
        // The file of the list has only the two quotes from the server. The own ones are joined in
        // memory and must not be written here, or they would be doubled after a restart.
        QCOMPARE(f.read<Quotes>(CommonVariables::QuotesListPathFile).List.size(), 2);
        QCOMPARE(f.read<OwnQuotes>(CommonVariables::OwnQuotesPathFile).List, own);

        // A restart is played by a second manager on the same files with an empty QuoteState, so
        // whatever `later` ends up with was read from disk. The personal data is not loaded, and
        // the own quotes join under the default setting.
        QuoteState later;
        FileManager restarted{f.files, later, f.favorites, f.cache};
        QCOMPARE(restarted.LoadOwnQuotesFile(), FileManager::LoadResult::Loaded);
        QCOMPARE(restarted.LoadQuotesFile(), FileManager::LoadResult::Loaded);
        QCOMPARE(later.OwnQuotes, own);
        QCOMPARE(later.UnseenQuotes, (QStringList{u"Nou de pe server"_s, u"Din listă"_s} + own));

        // A quote taken out of the own ones leaves the draw with it.
        QVERIFY(restarted.SaveOwnQuotes({own[1]}));
        QCOMPARE(later.UnseenQuotes, (QStringList{u"Nou de pe server"_s, u"Din listă"_s, own[1]}));
    }

    // A list quote with an own quote's text leaves the draw for the own quote, and comes back
    // when the own quote leaves the draw or is deleted; so does a list quote written exactly
    // as an own one, which the draw holds once while both are in it.
    void listQuotesComeBackWhenTheirOwnTwinsLeaveTheDraw()
    {
        Fixture f;
        // The search's comparison, for this test: letter case alone.
        f.manager.SetOwnTwinFilter([](const QStringList& list, const QStringList& own) {
            // Drops a list quote that matches an own one only when case is ignored. "CITATUL MEU"
            // goes because of "Citatul meu", while "Al doilea", written exactly as the own one,
            // passes and is left for the manager to hold once.
            QStringList kept = list;
            kept.removeIf([&own](const QString& quote) {
                return !own.contains(quote) && own.contains(quote, Qt::CaseInsensitive);
            });
            return kept;
        });
        // Loading creates the personal data file, which has to exist for SetIncludeOwnQuotes to
        // store the switch.
        f.quotes.PersonalData = f.manager.LoadPersonalData();
        const QStringList list{u"Din listă"_s, u"CITATUL MEU"_s, u"Al doilea"_s};
        QVERIFY(f.manager.CreateQuotesList(list));
        // CreateQuotesList does not fill the cache, so the test does it, as the callers in the app
        // do.
        f.cache.InitCacheList(list);
        QVERIFY(f.manager.SaveOwnQuotes({u"Citatul meu"_s, u"Al doilea"_s}));
        // Of the list, "Din listă" and "Al doilea" stay, and the own "Citatul meu" joins at the
        // end. The own "Al doilea" adds nothing, as its text is already there.
        QCOMPARE(f.quotes.UnseenQuotes,
                 (QStringList{u"Din listă"_s, u"Al doilea"_s, u"Citatul meu"_s}));

        // With the own quotes out, neither filter nor duplicate applies, and all three list quotes
        // are back.
        QVERIFY(f.manager.SetIncludeOwnQuotes(false));
        QCOMPARE(f.quotes.UnseenQuotes,
                 (QStringList{u"Din listă"_s, u"CITATUL MEU"_s, u"Al doilea"_s}));
        QVERIFY(f.manager.SetIncludeOwnQuotes(true));
        QCOMPARE(f.quotes.UnseenQuotes,
                 (QStringList{u"Din listă"_s, u"Al doilea"_s, u"Citatul meu"_s}));

        // "Citatul meu" is deleted, so its twin from the list returns. It joins at the end instead
        // of going back to its old place between the other two.
        QVERIFY(f.manager.SaveOwnQuotes({u"Al doilea"_s}));
        QCOMPARE(f.quotes.UnseenQuotes,
                 (QStringList{u"Din listă"_s, u"Al doilea"_s, u"CITATUL MEU"_s}));
        QVERIFY(f.manager.SaveOwnQuotes({}));
        QCOMPARE(f.quotes.UnseenQuotes,
                 (QStringList{u"Din listă"_s, u"CITATUL MEU"_s, u"Al doilea"_s}));
    }

    void ownQuotesLeaveTheDrawWhenSwitchedOff()
    {
        Fixture f;
        // A save without a file writes nothing, so without this load the switch would not reach
        // the disk and the reads below would find no file.
        f.quotes.PersonalData = f.manager.LoadPersonalData();
        QVERIFY(f.quotes.PersonalData.IncludeOwnQuotes);
        QVERIFY(f.manager.CreateQuotesList({u"Din listă"_s}));
        QVERIFY(f.manager.SaveOwnQuotes({u"Al meu"_s}));

        QVERIFY(f.manager.SetIncludeOwnQuotes(false));
        QCOMPARE(f.quotes.UnseenQuotes, QStringList{u"Din listă"_s});
        QVERIFY(!f.read<PersonalData>(CommonVariables::PersonalDataPathFile).IncludeOwnQuotes);
        // A new list builds the draw again, and the switch must hold for it too: the own quote
        // stays out although it is still stored.
        QVERIFY(f.manager.CreateQuotesList({u"Din listă"_s}));
        QCOMPARE(f.quotes.UnseenQuotes, QStringList{u"Din listă"_s});

        QVERIFY(f.manager.SetIncludeOwnQuotes(true));
        QCOMPARE(f.quotes.UnseenQuotes, (QStringList{u"Din listă"_s, u"Al meu"_s}));
        QVERIFY(f.read<PersonalData>(CommonVariables::PersonalDataPathFile).IncludeOwnQuotes);
    }

    // The switch is a member that earlier versions did not write: their files load with it
    // on, and they read the files written now, passing over it.
    void includeOwnQuotesReadsAcrossVersions()
    {
        EarlierPersonalData earlier;
        // 3 is not the default, so finding it again shows that the member was read and not just
        // filled in.
        earlier.Music.MusicIndex = 3;
        const Result<PersonalData> fromEarlier =
            nrbf::ReadRecord<PersonalData>(nrbf::WriteRecord(earlier));
        QVERIFY(fromEarlier);
        QVERIFY(fromEarlier.Value().IncludeOwnQuotes);
        QCOMPARE(fromEarlier.Value().Music.MusicIndex, 3);

        PersonalData now;
        // Off is the value that differs from the default. The last check of this test would pass
        // with the member lost if it were left on.
        now.IncludeOwnQuotes = false;
        now.Music.MusicIndex = 2;
        const Result<EarlierPersonalData> byEarlier =
            nrbf::ReadRecord<EarlierPersonalData>(nrbf::WriteRecord(now));
        QVERIFY(byEarlier);
        QCOMPARE(byEarlier.Value().Music.MusicIndex, 2);
        QVERIFY(!nrbf::ReadRecord<PersonalData>(nrbf::WriteRecord(now)).Value().IncludeOwnQuotes);
    }

    // The source of the notifications' quotes is a member earlier versions did not write:
    // their files load with "all", they read the files written now, passing over it, and a
    // number this version does not know is kept as it is and taken for "all".
    void quotesSourceReadsAcrossVersions()
    {
        PersonalDataBeforeSource earlier;
        earlier.Notifications.ScheduledNotification = true;
        earlier.Notifications.QuotesPerDay = 4;
        earlier.Notifications.Days = {WeekendDays::Tuesday};
        const Result<PersonalData> fromEarlier =
            nrbf::ReadRecord<PersonalData>(nrbf::WriteRecord(earlier));
        QVERIFY(fromEarlier);
        // 0 is both what a missing member leaves and the number that stands for All, so older
        // files need no conversion.
        QCOMPARE(fromEarlier.Value().Notifications.QuotesSource, 0);
        QCOMPARE(fromEarlier.Value().Notifications.Source(), QuoteSource::All);
        QCOMPARE(fromEarlier.Value().Notifications.QuotesPerDay, 4);
        QCOMPARE(fromEarlier.Value().Notifications.Days, QList<WeekendDays>{WeekendDays::Tuesday});

        PersonalData now;
        // The setting is stored as a plain number, and Source() turns it into the enum when asked.
        now.Notifications.QuotesSource = int(QuoteSource::OwnQuotes);
        now.Notifications.QuotesPerDay = 6;
        now.Notifications.Days = {WeekendDays::Sunday};
        const Result<PersonalDataBeforeSource> byEarlier =
            nrbf::ReadRecord<PersonalDataBeforeSource>(nrbf::WriteRecord(now));
        QVERIFY(byEarlier);
        QCOMPARE(byEarlier.Value().Notifications.QuotesPerDay, 6);
        // Days comes last in the older layout, so its value shows that the reader got past the
        // member it does not know and still found the rest.
        QCOMPARE(byEarlier.Value().Notifications.Days, QList<WeekendDays>{WeekendDays::Sunday});
        const Result<PersonalData> again = nrbf::ReadRecord<PersonalData>(nrbf::WriteRecord(now));
        QCOMPARE(again.Value().Notifications.Source(), QuoteSource::OwnQuotes);

        // 9 matches no known source. The number itself must survive writing and reading, while
        // Source() answers All, so a newer version's choice is not overwritten by this one.
        now.Notifications.QuotesSource = 9;
        const Result<PersonalData> later = nrbf::ReadRecord<PersonalData>(nrbf::WriteRecord(now));
        QCOMPARE(later.Value().Notifications.QuotesSource, 9);
        QCOMPARE(later.Value().Notifications.Source(), QuoteSource::All);
    }

    void secondDamageIsKeptBesideTheFirst()
    {
        Fixture f;
        f.writeRaw(CommonVariables::CategoriesPathFile, "broken once");
        f.manager.LoadFavoritesCategories();
        // The first load has put a fresh default file in place, and this overwrites it with new
        // damage. Both loads can fall within the same second, so the copies need different names
        // even then.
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
        // The state in memory is valid and only the disk refuses, so the failure has to show in
        // the return value, in Problems and in the log.
        QVERIFY(!f.manager.SaveFavoritesCategories());
        QCOMPARE(f.files.Problems().size(), 1);
        QCOMPARE(f.files.Problems().front().kind, StorageProblem::Kind::WriteFailed);
        QCOMPARE(log.LinesStartingWith(u"[!]").size(), 1);
    }

    // A file read in pieces comes whole and in order, however its length falls on the pieces,
    // with the pieces run in any order; a short one is read at once.
    void readBytesInPiecesIsTheWholeRead_data()
    {
        QTest::addColumn<qint64>("size");
        QTest::newRow("empty") << qint64(0);
        QTest::newRow("short") << qint64(1000);
        // Two pieces of 1 MiB are the threshold: one byte less is still read in one go, and the
        // next row is the first to be split.
        QTest::newRow("just below two pieces") << qint64(2 * 1024 * 1024 - 1);
        QTest::newRow("two pieces") << qint64(2 * 1024 * 1024);
        QTest::newRow("five pieces and a bit") << qint64(5 * 1024 * 1024 + 123);
    }
    void readBytesInPiecesIsTheWholeRead()
    {
        QFETCH(qint64, size);
        QTemporaryDir folder;
        QByteArray content(qsizetype(size), Qt::Uninitialized);
        for (qsizetype i = 0; i < content.size(); ++i)
            content[i] = char((i * 7 + i / 4096) & 0xFF);
        const QString path = folder.filePath(u"bytes"_s);
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        QCOMPARE(file.write(content), size);
        file.close();

        std::size_t pieces = 0;
        // Takes the place of a parallel runner: it notes how many pieces are asked for and runs
        // them last to first. The loop lowers `i` inside its condition, so the unsigned counter
        // visits count - 1 down to 0 without wrapping in the body.
        const StoredFiles::InPieces backwards = [&](std::size_t count, const auto& piece) {
            pieces = count;
            for (std::size_t i = count; i-- > 0;)
                piece(i);
        };
        // The buffer starts with old bytes that the read must replace. The empty file shows this
        // best, as the result there has to be empty.
        QByteArray bytes("left from before");
        QString reason;
        QCOMPARE(StoredFiles::ReadBytes(path, bytes, reason, backwards),
                 StoredFiles::ReadStatus::Loaded);
        QCOMPARE(bytes.size(), content.size());
        QVERIFY(bytes == content);
        // The number of pieces is rounded up: 5 MiB and 123 bytes make 6, exactly 2 MiB make 2.
        // Below the threshold the runner is not called at all, and `pieces` stays 0.
        QCOMPARE(pieces, size >= 2 * 1024 * 1024 ? std::size_t((size + 1048575) / 1048576) : 0);
        QCOMPARE(StoredFiles::ReadBytes(folder.filePath(u"none"_s), bytes, reason, backwards),
                 StoredFiles::ReadStatus::Missing);
    }

    // Only regular files are read: the rest would block the open or the read (a FIFO) or
    // never end (a device). They are refused at once, as damaged files are.
    void specialFilesAreRefusedWithoutBlocking_data()
    {
        QTest::addColumn<QString>("fileName");
        QTest::addColumn<QString>("kind");
        QTest::newRow("a FIFO as favorites") << CommonVariables::FavoriteListPathFile << u"fifo"_s;
        QTest::newRow("a link to /dev/zero as quotes")
            << CommonVariables::QuotesListPathFile << u"zero"_s;
        QTest::newRow("a link to a FIFO as categories")
            << CommonVariables::CategoriesPathFile << u"link to fifo"_s;
        QTest::newRow("a sparse file over the cap as personal data")
            << CommonVariables::PersonalDataPathFile << u"huge"_s;
    }
    void specialFilesAreRefusedWithoutBlocking()
    {
        QFETCH(QString, fileName);
        QFETCH(QString, kind);
        Fixture f;
        // Needed by the row with the quotes file, which falls back to this text once the entry is
        // refused.
        f.manager.SetBuiltInQuotes([] { return u"Unu\nDoi"_s; });
        // mkfifo takes the raw bytes of a path, so the name is converted the way QFile does it.
        const QByteArray path = QFile::encodeName(f.path(fileName));
        if (kind == u"fifo") {
            QCOMPARE(::mkfifo(path.constData(), 0600), 0);
        } else if (kind == u"zero") {
            QVERIFY(QFile::link(u"/dev/zero"_s, f.path(fileName)));
        } else if (kind == u"link to fifo") {
            // The FIFO is made under another name and only the link gets the name of the data
            // file, so the test can tell which of the two was moved.
            QCOMPARE(::mkfifo(QFile::encodeName(f.path(u"pipe"_s)).constData(), 0600), 0);
            QVERIFY(QFile::link(f.path(u"pipe"_s), f.path(fileName)));
        } else {
            QFile huge(f.path(fileName));
            QVERIFY(huge.open(QIODevice::WriteOnly));
            // One byte over the limit is the smallest size to be refused. Growing the file by
            // resize writes no content, so on common file systems it takes hardly any space.
            QVERIFY(huge.resize(StoredFiles::MaxFileBytes + 1));
        }

        ::alarm(20); // a blocked read ends the test instead of hanging it
        LogCapture log;
        QCOMPARE(loadAsTheAppDoes(f, fileName), StoredFiles::ReadStatus::Damaged);
        ::alarm(0);

        QCOMPARE(f.files.Problems().size(), 1);
        const StorageProblem problem = f.files.Problems().front();
        QCOMPARE(problem.kind, StorageProblem::Kind::Damaged);
        // The reason has to tell the two refusals apart: the size of a regular file, or an entry
        // that is not a regular file.
        QVERIFY(
            problem.detail.contains(kind == u"huge" ? u"larger than"_s : u"not a regular file"_s));
        // The entry itself is put aside, not what it points to or holds.
        QVERIFY(!problem.keptAs.isEmpty());
        QCOMPARE(f.damagedCopies(), QStringList{problem.keptAs});
        const QFileInfo kept(f.path(problem.keptAs));
        // A link must still be a link after the move. Had its target been moved or copied, the
        // kept entry would be something else.
        QCOMPARE(kept.isSymLink(), kind == u"zero" || kind == u"link to fifo");
        QCOMPARE(kept.size(), kind == u"huge" ? StoredFiles::MaxFileBytes + 1 : 0);
        // Only warnings that name the file are counted, so the load must give exactly one of
        // those.
        QCOMPARE(log.LinesStartingWith(u"[!]").filter(fileName).size(), 1);
    }

    // A file that cannot be read is not damaged: it stays where it is, untouched, for the
    // whole run, and the app goes on with what a missing file would give it in memory.
    void unreadableFilesAreLeftAsTheyAre_data()
    {
        QTest::addColumn<QString>("fileName");
        QTest::addColumn<bool>("directory"); // in place of the file, rather than no permission
        for (const QString& name :
             {CommonVariables::PersonalDataPathFile, CommonVariables::QuotesListPathFile,
              CommonVariables::FavoriteListPathFile, CommonVariables::CategoriesPathFile,
              CommonVariables::OwnQuotesPathFile})
            QTest::addRow("%s, no permission", qPrintable(name)) << name << false;
        // A folder cannot be read as a file by any user, so this row does not depend on
        // permissions.
        QTest::newRow("a folder as favorites") << CommonVariables::FavoriteListPathFile << true;
    }
    void unreadableFilesAreLeftAsTheyAre()
    {
        QFETCH(QString, fileName);
        QFETCH(bool, directory);
        Fixture f;
        QByteArray before;
        if (directory) {
            QVERIFY(QDir(f.folder.path()).mkdir(fileName));
        } else {
            // All five files are written whichever one the row is about, with values that differ
            // from the defaults: the index is 2 where the default is 1. Defaults found later then
            // cannot have come from the file.
            PersonalData data;
            data.Music.MusicIndex = 2;
            f.files.Write(CommonVariables::PersonalDataPathFile, data);
            f.files.Write(CommonVariables::QuotesListPathFile, Quotes{{u"Din fișier"_s}, 5, {}});
            f.files.Write(CommonVariables::FavoriteListPathFile,
                          FavoritesList{{{u"Păstrat"_s, u"Iubire"_s}}});
            f.files.Write(CommonVariables::CategoriesPathFile,
                          Categories{{u"General"_s, u"Iubire"_s}});
            f.files.Write(CommonVariables::OwnQuotesPathFile, OwnQuotes{{u"Al meu"_s}});
            // The content is taken while the file can still be read; the next line removes every
            // permission.
            before = FileContent(f.path(fileName));
            QVERIFY(QFile::setPermissions(f.path(fileName), QFileDevice::Permissions{}));
        }

        runUnprivileged(f.folder.path(), [&] {
            f.manager.SetBuiltInQuotes([] { return u"Unu\nDoi"_s; });
            LogCapture log;
            QCOMPARE(loadAsTheAppDoes(f, fileName), StoredFiles::ReadStatus::Unreadable);
            QCOMPARE(f.files.Problems().size(), 1);
            QCOMPARE(f.files.Problems().front().kind, StorageProblem::Kind::Unreadable);
            // No copy was made, so there is no name to report. A name here would mean the file had
            // been moved.
            QVERIFY(f.files.Problems().front().keptAs.isEmpty());
            const QStringList warnings = log.LinesStartingWith(u"[!]");
            QCOMPARE(warnings.size(), 1);
            QVERIFY(warnings.front().contains(u"Could not read " + fileName));
            // The user must not be told of damage when only access is lacking, since the file may
            // be perfectly good.
            QVERIFY(!warnings.front().contains(u"damaged"_s));

            // This run has the defaults in memory.
            if (fileName == CommonVariables::PersonalDataPathFile)
                QCOMPARE(f.quotes.PersonalData.Music.MusicIndex, 1);
            if (fileName == CommonVariables::QuotesListPathFile)
                QCOMPARE(f.quotes.UnseenQuotes, (QStringList{u"Unu"_s, u"Doi"_s}));
            if (fileName == CommonVariables::CategoriesPathFile)
                QCOMPARE(f.favorites.myQuoteCategories, QStringList{u"General"_s});

            // Nothing writes over it or removes it, and a second look tells nothing new.
            QVERIFY(!saveAsTheAppDoes(f, fileName));
            if (fileName == CommonVariables::FavoriteListPathFile) {
                // With no favorites left, a save would normally remove the file. That path has to
                // hold back as well, or an unreadable file would be deleted on the strength of an
                // empty list.
                f.favorites = {};
                QVERIFY(!f.manager.SaveFavoritesFile());
            }
            loadAsTheAppDoes(f, fileName);
            // Only the Unreadable problems are counted, so entries of another kind do not matter.
            // The file was looked at twice and must be listed once.
            int unreadable = 0;
            for (const StorageProblem& problem : f.files.Problems())
                unreadable += problem.kind == StorageProblem::Kind::Unreadable ? 1 : 0;
            QCOMPARE(unreadable, 1);
        });

        if (!directory) {
            // Reading rights are given back so that an ordinary user can compare the content. When
            // the check ran in a child, this is where the parent sees what it did to the disk.
            QVERIFY(QFile::setPermissions(f.path(fileName),
                                          QFileDevice::ReadOwner | QFileDevice::WriteOwner));
            QCOMPARE(FileContent(f.path(fileName)), before);
        } else {
            QVERIFY(QFileInfo(f.path(fileName)).isDir());
        }
        // Checked for files and folders alike: nothing may be put aside as damaged.
        QVERIFY(f.damagedCopies().isEmpty());
    }

    // A missing categories file would leave no category to file a favorite under, and the
    // default one can never be added by hand: it is set up again, with the categories the
    // favorites are filed under, so none of them drops out of sight.
    void missingOrDamagedCategoriesAreSetUpAgain_data()
    {
        QTest::addColumn<bool>("damaged");
        QTest::addColumn<QList<QuoteWithCategory>>("favorites");
        QTest::addColumn<QStringList>("categories");
        const QList<QuoteWithCategory> filed{{u"Unu"_s, u"Iubire"_s},
                                             {u"Doi"_s, u"General"_s},
                                             {u"Trei"_s, u"Muncă"_s},
                                             {u"Patru"_s, u"Iubire"_s}};
        // General comes first, then the other categories in the order the favorites first mention
        // them. Iubire occurs twice but is listed once, and the General of the second favorite
        // adds nothing.
        const QStringList recovered{u"General"_s, u"Iubire"_s, u"Muncă"_s};
        QTest::newRow("missing, no favorites")
            << false << QList<QuoteWithCategory>{} << QStringList{u"General"_s};
        QTest::newRow("missing, favorites in three categories") << false << filed << recovered;
        QTest::newRow("damaged, favorites in three categories") << true << filed << recovered;
    }
    void missingOrDamagedCategoriesAreSetUpAgain()
    {
        QFETCH(bool, damaged);
        QFETCH(QList<QuoteWithCategory>, favorites);
        QFETCH(QStringList, categories);
        Fixture f;
        if (!favorites.isEmpty())
            f.files.Write(CommonVariables::FavoriteListPathFile, FavoritesList{favorites});
        if (damaged)
            f.writeRaw(CommonVariables::CategoriesPathFile, "broken");

        LogCapture log;
        // The favorites are loaded first, so their categories are in the shared state by the time
        // the categories file is set up again.
        f.manager.LoadFavoritesFile();
        QCOMPARE(f.manager.LoadFavoritesCategories(),
                 damaged ? StoredFiles::ReadStatus::Damaged : StoredFiles::ReadStatus::Missing);
        QCOMPARE(f.favorites.myQuoteCategories, categories);
        QCOMPARE(f.read<Categories>(CommonVariables::CategoriesPathFile).List, categories);
        // A missing file has a warning of its own that lists the categories. The damaged row gives
        // a different one, so it is left out of this comparison.
        if (!damaged) {
            QCOMPARE(
                log.LinesStartingWith(u"[!]"),
                QStringList{u"[!] No categories file: set one up with " + categories.join(u", ")});
        }
        // From then on the file is there as on any run.
        f.favorites.myQuoteCategories.clear();
        // Memory was cleared just above, and the result is now Loaded: the list was really
        // written, and the recovery does not run again.
        QCOMPARE(f.manager.LoadFavoritesCategories(), StoredFiles::ReadStatus::Loaded);
        QCOMPARE(f.favorites.myQuoteCategories, categories);
    }

    // A process killed between writing a save's temporary file and its rename leaves the
    // temporary file behind (where the file system cannot keep it nameless until then); the
    // next start removes those of the app's files, and only those, once they are old enough
    // not to be a save under way in another process.
    void leftoversOfUnfinishedSavesAreRemoved()
    {
        Fixture f;
        const QStringList names{
            CommonVariables::PersonalDataPathFile, CommonVariables::QuotesListPathFile,
            CommonVariables::FavoriteListPathFile, CommonVariables::CategoriesPathFile};
        QVERIFY(f.files.Write(CommonVariables::FavoriteListPathFile, FavoritesList{}));
        // The names a save gives its temporary file: six letters or digits after the name.
        const QStringList suffixes{u"Xq3Zr9"_s, u"000000"_s, u"abcDEF"_s, u"K2m8Lp"_s};
        // One minute past the age limit. Without an older time, the files just written would count
        // as saves under way and stay.
        const QDateTime old =
            QDateTime::currentDateTimeUtc().addSecs(-core::StoredFiles::LeftoverAgeSeconds - 60);
        // The two lists are walked together, so there must be a suffix for every name.
        for (qsizetype i = 0; i < names.size(); ++i) {
            f.writeRaw(names[i] + u'.' + suffixes[i], QByteArray(2500, 'x'));
            f.setModified(names[i] + u'.' + suffixes[i], old);
        }
        // Near misses that must stay: a damaged copy, a suffix of three characters, one of five, a
        // file name that is not among the app's, and a right suffix with more text after it.
        const QStringList others{u"Favorites.plimo.damaged-20260101-120000"_s,
                                 u"Favorites.plimo.bak"_s, u"Favorites.plimo.a1b2c"_s,
                                 u"Notes.plimo.a1b2c3"_s, u"Quotes.plimo.a1b2c3.txt"_s};
        for (const QString& name : others)
            f.writeRaw(name, "not ours to remove");
        const QStringList before = QDir(f.folder.path()).entryList(QDir::Files);
        // One real file, four leftovers and five others make ten. This makes sure that everything
        // is in place before the removal.
        QCOMPARE(before.size(), 1 + names.size() + others.size());

        LogCapture log;
        QCOMPARE(f.files.RemoveLeftoverSaves(names), int(names.size()));
        QStringList expected = others + QStringList{CommonVariables::FavoriteListPathFile};
        // entryList returns the names sorted, so the expected list is sorted to match.
        expected.sort();
        QCOMPARE(QDir(f.folder.path()).entryList(QDir::Files), expected);
        QCOMPARE(log.LinesStartingWith(u"[#] Removed the leftover").size(), names.size());
        // The real file beside its leftover is still there and can be read.
        QCOMPARE(f.read<FavoritesList>(CommonVariables::FavoriteListPathFile).Quotes.size(), 0);
    }

    // A temporary written a moment ago may be another process's save under way (a second
    // start of the app, tovi-data): it stays, and that save's rename still lands.
    void recentTemporariesAreLeftForTheSaveUnderWay_data()
    {
        QTest::addColumn<qint64>("ageSeconds");
        QTest::addColumn<bool>("removed");
        QTest::newRow("just written") << qint64(0) << false;
        QTest::newRow("a minute old") << qint64(60) << false;
        // The age is built from the constant itself, so the row stays past the limit if the limit
        // is changed.
        QTest::newRow("older than the limit") << core::StoredFiles::LeftoverAgeSeconds + 60 << true;
    }
    void recentTemporariesAreLeftForTheSaveUnderWay()
    {
        QFETCH(qint64, ageSeconds);
        QFETCH(bool, removed);
        Fixture f;
        const QString temporary = CommonVariables::FavoriteListPathFile + u".Ab12Cd"_s;
        f.writeRaw(temporary, QByteArray(2500, 'x'));
        // The age is subtracted from the present time, so 60 means last changed a minute ago.
        f.setModified(temporary, QDateTime::currentDateTimeUtc().addSecs(-ageSeconds));
        QCOMPARE(f.files.RemoveLeftoverSaves({CommonVariables::FavoriteListPathFile}),
                 removed ? 1 : 0);
        QCOMPARE(QFileInfo::exists(f.path(temporary)), !removed);
    }

    // A write that stops part of the way (a full disk, a size limit) says the system's
    // reason, and leaves the old file whole.
    void shortWriteLogsTheSystemsReason()
    {
        Fixture f;
        const Quotes old{{u"Vechi"_s}, 3, {}};
        QVERIFY(f.files.Write(CommonVariables::QuotesListPathFile, old));
        Quotes big;
        // 2000 texts take far more than the 4096 bytes allowed below, so the write is sure to be
        // cut off.
        for (int i = 0; i < 2000; ++i)
            big.List.append(u"Citatul numărul %1"_s.arg(i));

        rlimit limit{};
        QCOMPARE(::getrlimit(RLIMIT_FSIZE, &limit), 0);
        // Only the soft limit is lowered. The hard limit stays as it was, which allows an ordinary
        // process to raise the soft one again afterwards.
        const rlimit small{4096, limit.rlim_max};
        // By default SIGXFSZ ends the process. When it is ignored, the write fails with EFBIG
        // instead, and that is the error whose text is expected below.
        const auto previousHandler = std::signal(SIGXFSZ, SIG_IGN);
        QCOMPARE(::setrlimit(RLIMIT_FSIZE, &small), 0);
        LogCapture log;
        // The result is kept and checked only after the limit and the handler are restored. A
        // QVERIFY failing in between would return early and leave the limit on for the tests that
        // follow.
        const bool written = f.files.Write(CommonVariables::QuotesListPathFile, big);
        ::setrlimit(RLIMIT_FSIZE, &limit);
        std::signal(SIGXFSZ, previousHandler);

        QVERIFY(!written);
        const QStringList warnings = log.LinesStartingWith(u"[!]");
        QCOMPARE(warnings.size(), 1);
        QVERIFY2(warnings.front().endsWith(qt_error_string(EFBIG)), qPrintable(warnings.front()));
        QCOMPARE(f.files.Problems().front().detail, qt_error_string(EFBIG));
        QCOMPARE(f.read<Quotes>(CommonVariables::QuotesListPathFile), old);
        // The unfinished temporary file must be gone too: the folder holds only the old file.
        QCOMPARE(QDir(f.folder.path()).entryList(QDir::Files),
                 QStringList{CommonVariables::QuotesListPathFile});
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

        // Each round lets one more save finish before the kill, so the process is stopped at
        // different points.
        for (int round = 0; round < 6; ++round) {
            int ready[2];
            QCOMPARE(::pipe(ready), 0);
            const pid_t child = ::fork();
            QVERIFY(child >= 0);
            if (child == 0) {
                ::close(ready[0]);
                // The child works through its own StoredFiles on the same folder. Its loop has no
                // end, so it never runs on into the test code and stops only when killed.
                StoredFiles files(f.folder.path());
                Quotes next = quotes;
                for (int n = 1;; ++n) {
                    next.BuildNumber = n;
                    files.Write(CommonVariables::QuotesListPathFile, next);
                    // The byte is sent once save number round + 1 has returned, and the child goes
                    // straight on to the next. The odd cast drops the result of write without a
                    // compiler warning about it.
                    if (n == round + 1)
                        (void)!::write(ready[1], "x", 1);
                }
            }
            ::close(ready[1]);
            char signal = 0;
            // Waits for the child's byte. The parent has closed its own writing end, so if the
            // child died early this would return 0 and fail instead of waiting forever.
            QCOMPARE(::read(ready[0], &signal, 1), ssize_t(1)); // saves are under way
            ::close(ready[0]);
            ::kill(child, SIGKILL);
            ::waitpid(child, nullptr, 0);

            // The child has been waited for and no longer writes. Reading the record at all
            // already shows that the file is whole.
            const Quotes stored = f.read<Quotes>(CommonVariables::QuotesListPathFile);
            QCOMPARE(stored.List.size(), quotes.List.size());
            // In round 0 at least save 1 was complete, in round 5 at least save 6. Later saves may
            // have finished before the kill, so only the lower bound is certain.
            QVERIFY(stored.BuildNumber >= round + 1);
        }
    }
};

QTEST_GUILESS_MAIN(TestFileManager)
#include "tst_filemanager.moc"
