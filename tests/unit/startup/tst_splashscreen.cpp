/*
 * Drives whole start-ups of the app against a temporary data folder and in-memory preferences,
 * then checks the stored files, the records in memory, the toasts and the scene reached. A Device
 * holds what survives between runs, and building a Run on it starts the start-up. A first run is
 * done when the constructor returns; a later run reads its quote file on a worker thread, so a
 * test must let that read in and advance a frame before it looks at the result. Time moves by the
 * hand-driven clock, which makes event times exact. Snapshots taken before and after a run show
 * which files it touched.
 */
#include "../TestSupport.h"
#include "CommonVariables.h"
#include "FileManager.h"
#include "platform/doubles/PlatformDoubles.h"
#include "records/Categories.h"
#include "records/FavoritesList.h"
#include "records/ObsoleteRecords.h"
#include "records/OwnQuotes.h"
#include "records/Quotes.h"
#include "startup/QuoteListPrefetch.h"
#include "startup/SplashscreenManager.h"
#include "startup/StorageNotices.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QThreadPool>

#include <memory>

using namespace Qt::StringLiterals;
using core::CommonVariables;
using startup::SceneLoader;
using startup::SplashscreenManager;

namespace {

constexpr double Frame = 1.0 / 60.0;

// One quote per line, with the author kept in the entry after "@— ". The list on the next line is
// what the text must split into, so the two have to be changed together.
const QString BuiltInText = u"Unu\nDoi@— Autor\nTrei"_s;
const QStringList BuiltInQuotes{u"Unu"_s, u"Doi@— Autor"_s, u"Trei"_s};
// Shares no entry with the built-in quotes, so comparing a loaded list with either one tells where
// it came from.
const QStringList ServerQuotes{u"De pe server"_s, u"Încă unul@— Cineva"_s};
// In the text form that QDateTime::fromString reads by default, and far outside the 60 seconds
// that isRecentDateTimeText allows, so a mark left in place cannot pass for a new one.
const QString EarlierFirstRun = u"Sat Jan 4 10:00:00 2025"_s;

const QString PersonalDataFile = CommonVariables::PersonalDataPathFile;
const QString QuotesFile = CommonVariables::QuotesListPathFile;
const QString CategoriesFile = CommonVariables::CategoriesPathFile;
const QString FavoritesFile = CommonVariables::FavoriteListPathFile;

// Each file's bytes and modification time: a rewrite with the same bytes still shows.
using Snapshot = QMap<QString, std::pair<QByteArray, QDateTime>>;

// Goes through the sorted union of both name lists, so a file that was added or removed counts as
// changed just like one rewritten. With A and B before, B and C after, and B rewritten, the result
// is A, B, C in that order.
QStringList changedFiles(const Snapshot& before, const Snapshot& after)
{
    QStringList names = before.keys() + after.keys();
    names.sort();
    names.removeDuplicates();
    QStringList changed;
    for (const QString& name : names) {
        if (!before.contains(name) || !after.contains(name) || before[name] != after[name])
            changed.append(name);
    }
    return changed;
}

// What outlives a run of the app: its data folder and its stored preferences.
struct Device {
    // The folder is deleted together with the Device, and a Run keeps a reference to the
    // preferences, so the Device must outlive every Run made on it. The tests declare it first for
    // that reason.
    QTemporaryDir folder;
    platform::doubles::MemoryPreferences preferences;

    QString path(const QString& name) const { return folder.filePath(name); }
    // QDir sorts by name unless told otherwise, so the tests can compare with a list in
    // alphabetical order. Subfolders are left out.
    QStringList fileNames() const { return QDir(folder.path()).entryList(QDir::Files); }
    template <class T>
    void write(const QString& name, const T& record)
    {
        // Uses the same record store as the app, so the file has the format a start expects. A
        // failing QVERIFY here returns from this helper and not from the test, which goes on with
        // the failure already recorded.
        core::StoredFiles files(folder.path());
        QVERIFY(files.Write(name, record));
    }
    void writeRaw(const QString& name, const QByteArray& bytes)
    {
        QFile file(path(name));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }
    template <class T>
    T read(const QString& name)
    {
        core::StoredFiles files(folder.path());
        auto outcome = files.Read<T>(name);
        // QVERIFY cannot return from a function that has a result, so a file that does not load
        // ends the whole test program instead of handing back a default record that might compare
        // equal.
        if (outcome.status != core::StoredFiles::ReadStatus::Loaded)
            qFatal("%s does not load", qPrintable(name));
        return outcome.record;
    }
    void remove(const QString& name) { QVERIFY(QFile::remove(path(name))); }

    // What a run of the app some time ago left: the user's own settings and category, and a
    // list that came from the server.
    void installedEarlier()
    {
        // Put straight into the map, past the write counter, so preferences.writes stays 0 and a
        // test counts just what the run itself writes.
        preferences.values.insert(CommonVariables::PrefsFirstRun, EarlierFirstRun);
        write(PersonalDataFile, customPersonalData());
        write(CategoriesFile, core::Categories{{u"General"_s, u"Iubire"_s}});
        // Build number 7 tells this list from one made of the built-in text, which is stored with
        // 0.
        write(QuotesFile, core::Quotes{ServerQuotes, 7, core::DateTime::Now()});
    }
    // The values differ from those of a new record: music is off here and on by default, and the
    // count of sent requests is 2 instead of 0. A settings file that was wrongly made anew
    // therefore shows.
    static core::PersonalData customPersonalData()
    {
        core::PersonalData data;
        data.Music.Play = false;
        data.Music.MusicIndex = 2;
        data.Gestures.SlideTap = true;
        data.Requests.CurrentRequestsSent = 2;
        return data;
    }

    // Dates every file far back, so that any rewrite during the run shows in its time.
    void ageFiles()
    {
        // A whole second, so that a file system with coarse times stores it exactly. Call this
        // after the last file is prepared and before the snapshot, or the ageing itself would show
        // as a change.
        const QDateTime longAgo(QDate(2020, 1, 1), QTime(12, 0));
        for (const QString& name : fileNames()) {
            QFile file(path(name));
            // Setting the time needs an open file, and opening it for reading leaves the bytes
            // alone.
            QVERIFY(file.open(QIODevice::ReadOnly));
            QVERIFY(file.setFileTime(longAgo, QFileDevice::FileModificationTime));
        }
    }
    Snapshot snapshot() const
    {
        Snapshot files;
        for (const QString& name : fileNames()) {
            QFile file(path(name));
            if (!file.open(QIODevice::ReadOnly))
                qFatal("cannot read %s", qPrintable(name));
            files.insert(name, {file.readAll(), QFileInfo(file).lastModified()});
        }
        return files;
    }
};

// One start of the app on a device: its services, and the splash made as the start-up
// scene makes it.
struct Run {
    // Building a Run is the start of the app: the splash begins its task in its constructor. On a
    // first run the data is stored and the next scene chosen before this returns, so whatever a
    // test wants the start to find must be on the device by now.
    explicit Run(Device& device, startup::QuoteListPrefetch* prefetch = nullptr)
        : files(device.folder.path())
    {
        // Must come before the splash is made, because a first run builds its quote list from this
        // text while the splash is being constructed.
        fileManager.SetBuiltInQuotes([] { return BuiltInText; });
        splash = std::make_unique<SplashscreenManager>(
            SplashscreenManager::Services{.fileManager = fileManager,
                                          .quotes = quotes,
                                          .quotesManager = cache,
                                          .preferences = device.preferences,
                                          .toast = toast,
                                          .audioManager = audio,
                                          .sceneLoader = sceneLoader,
                                          .clock = clock,
                                          .prefetch = prefetch},
            BuiltInText);
    }

    // The order of the members matters. Each service is given references to ones declared above
    // it, and the splash, which refers to nearly all of them, stands last so that it is destroyed
    // first.
    core::StoredFiles files;
    core::QuoteState quotes;
    core::FavoritesState favorites;
    core::QuotesManager cache;
    core::FileManager fileManager{files, quotes, favorites, cache};
    platform::doubles::RecordingToast toast;
    engine::FrameClock clock;
    // Reports the problems that the file store collects as toasts, and does so on a frame of the
    // clock, so a test has to advance the clock before it can see one.
    startup::StorageNotices notices{files, toast, clock};
    platform::doubles::FakeAudioPlayer player;
    settings::AudioManager audio{player, clock, {QUrl(u"qrc:/track1.ogg"_s)}};
    SceneLoader sceneLoader{clock};
    std::unique_ptr<SplashscreenManager> splash;

    // Runs whatever waits for the next frame, count times over. Worker results still in the event
    // queue are not delivered by it.
    void frames(int count)
    {
        for (int i = 0; i < count; ++i)
            clock.Advance(Frame);
    }
    // A later run reads its quote file on a worker thread, and the result reaches the task
    // through the event queue, which the hand-driven clock does not run: this lets it in.
    void deliverBackgroundRead()
    {
        // The order matters: the worker must have finished, and so posted its result, before the
        // queue is emptied. The other way round the result could arrive too late and the test
        // would depend on timing.
        QThreadPool::globalInstance()->waitForDone();
        QCoreApplication::sendPostedEvents();
    }
    // The start-up task to its end: the background read arrives, and the next frame uses it.
    void finishStartup()
    {
        deliverBackgroundRead();
        frames(1);
    }
};

// When things happened, by the run's clock.
struct Timeline {
    QList<std::pair<QString, double>> events;

    // Call it after the Run is built and before the action under test, since earlier signals are
    // not recorded. The connections hold the timeline and the run by address, so both must stay in
    // place while signals can still come.
    void watch(Run& run)
    {
        // Copied into the lambdas as a pointer to the run's clock, because a reference to this
        // local variable would dangle once watch returns.
        engine::FrameClock* clock = &run.clock;
        QObject::connect(&run.sceneLoader, &SceneLoader::transitionStarted, &run.sceneLoader,
                         [this, clock] {
                             events.append({u"transition"_s, clock->Time()});
                         });
        QObject::connect(&run.sceneLoader, &SceneLoader::sceneChanging, &run.sceneLoader,
                         [this, clock](const QString& scene) {
                             events.append({u"changing " + scene, clock->Time()});
                         });
        QObject::connect(
            &run.sceneLoader, &SceneLoader::currentSceneChanged, &run.sceneLoader,
            [this, clock, &run] {
                events.append({u"scene " + run.sceneLoader.currentScene(), clock->Time()});
            });
        // Any change of the playing id is logged under the same name. A second change in a test
        // would add a second entry and break the comparison of names.
        QObject::connect(&run.audio, &settings::AudioManager::playingMusicIdChanged, &run.audio,
                         [this, clock] {
                             events.append({u"music on"_s, clock->Time()});
                         });
    }
    QStringList names() const
    {
        QStringList list;
        for (const auto& event : events)
            list.append(event.first);
        return list;
    }
    // Gives the time of the first event with this name, or -1 if there was none. The clock starts
    // at 0 and goes forward, so -1 matches no expected time and the comparison fails.
    double at(const QString& name) const
    {
        for (const auto& event : events) {
            if (event.first == name)
                return event.second;
        }
        return -1.0;
    }
};

// Clock times are sums of many sixtieths and carry rounding errors. The tolerance is far above
// those and far below one frame of about 0.0167 s, so being a single frame off still fails.
bool sameTime(double a, double b)
{
    return qAbs(a - b) < 1e-6;
}

// The first-run mark is the moment of that run, as a date-time text.
bool isRecentDateTimeText(const QString& text)
{
    // Text that does not parse gives an invalid stamp and is refused. The minute of leeway covers
    // the lost fractions of a second and a slow machine.
    const QDateTime stamp = QDateTime::fromString(text);
    return stamp.isValid() && qAbs(stamp.secsTo(QDateTime::currentDateTime())) <= 60;
}

} // namespace

class TestSplashscreen : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // No frame is advanced and no read delivered here: on a first run all the data has to be ready
    // as soon as the splash exists.
    void freshInstallCreatesTheDataAndGoesToOnboarding()
    {
        Device d;
        Run r(d);

        QVERIFY(r.splash->StartupDone());
        QCOMPARE(r.splash->nextScene, u"OnBoarding"_s);
        // The single write is the first-run mark; the rest of the data goes into files.
        QCOMPARE(d.preferences.writes, 1);
        QVERIFY(isRecentDateTimeText(d.preferences.values.value(CommonVariables::PrefsFirstRun)));

        // There is no favorites file, since a first run does not create one.
        QCOMPARE(d.fileNames(), (QStringList{CategoriesFile, PersonalDataFile, QuotesFile}));
        QCOMPARE(d.read<core::Categories>(CategoriesFile).List, QStringList{u"General"_s});
        const auto stored = d.read<core::Quotes>(QuotesFile);
        QCOMPARE(stored.List, BuiltInQuotes);
        // Build number 0 stands for the list made from the built-in text.
        QCOMPARE(stored.BuildNumber, 0);
        QCOMPARE(d.read<core::PersonalData>(PersonalDataFile), r.quotes.PersonalData);
        QCOMPARE(r.quotes.PersonalData.Music, core::Music{});
        QCOMPARE(r.quotes.UnseenQuotes, BuiltInQuotes);
        QCOMPARE(r.cache.GetCacheList(), BuiltInQuotes);
        QVERIFY(r.toast.shown.isEmpty());
    }

    // The own quotes join the draw at every start, after the list, and stay out of the cache
    // of the stored list; a damaged file of them is put aside and told.
    void ownQuotesJoinTheDrawAtStart()
    {
        Device d;
        d.installedEarlier();
        // The second own quote repeats one from the server list. The draw must hold it once, so
        // two server quotes and two own ones give three entries, while OwnQuotes keeps both.
        const QStringList own{u"Al meu.@— Eu"_s, ServerQuotes.front()};
        d.write(CommonVariables::OwnQuotesPathFile, core::OwnQuotes{own});
        {
            // This run gets its own scope so that it is over before the file is overwritten below.
            Run r(d);
            r.finishStartup();
            QVERIFY(r.splash->StartupDone());
            QCOMPARE(r.quotes.OwnQuotes, own);
            QCOMPARE(r.quotes.UnseenQuotes, ServerQuotes + QStringList{own.front()});
            QCOMPARE(r.cache.GetCacheList(), ServerQuotes);
        }

        d.writeRaw(CommonVariables::OwnQuotesPathFile, "not a stored file");
        Run r(d);
        r.finishStartup();
        r.frames(3);
        QVERIFY(r.quotes.OwnQuotes.isEmpty());
        QCOMPARE(r.quotes.UnseenQuotes, ServerQuotes);
        // Unlike the settings or the quote list, a damaged file of own quotes is not replaced by a
        // new one: after it is put aside, nothing stands under its name.
        QVERIFY(!QFile::exists(d.path(CommonVariables::OwnQuotesPathFile)));
        QCOMPARE(r.files.Problems().size(), 1);
        QCOMPARE(r.files.Problems().front().fileName, CommonVariables::OwnQuotesPathFile);
        QVERIFY2(startup::StorageNotices::TextFor(r.files.Problems())
                     .startsWith(u"Fișierul cu citatele tale (OwnQuotes.plimo) era deteriorat."_s),
                 qPrintable(startup::StorageNotices::TextFor(r.files.Problems())));
    }

    void laterRunLoadsTheDataAndWritesNothing()
    {
        Device d;
        {
            Run first(d);
        }
        // An update has brought a newer list since.
        d.write(QuotesFile, core::Quotes{ServerQuotes, 7, core::DateTime::Now()});
        // Age first, then take the snapshot: from here on, even a rewrite with the same bytes
        // shows as a new modification time.
        d.ageFiles();
        const Snapshot before = d.snapshot();
        const QString firstRunMark = d.preferences.values.value(CommonVariables::PrefsFirstRun);
        const int writes = d.preferences.writes;

        Run r(d);
        // Connected before the first frame, so it sees the signal that the later run sends when
        // its task ends, and would also count a second one.
        QSignalSpy finished(r.splash.get(), &SplashscreenManager::startupFinished);
        // The scene is undecided until the quote file is read, however many frames pass.
        r.frames(5);
        QVERIFY(!r.splash->StartupDone());
        QCOMPARE(r.splash->nextScene, QString());
        QVERIFY(r.quotes.UnseenQuotes.isEmpty());
        // The read list is taken in by the next frame, not by the worker.
        r.deliverBackgroundRead();
        QVERIFY(r.quotes.UnseenQuotes.isEmpty());
        QCOMPARE(r.splash->nextScene, QString());
        r.frames(1);
        QVERIFY(r.splash->StartupDone());
        QCOMPARE(finished.size(), 1);
        QCOMPARE(r.splash->nextScene, u"Application"_s);

        // A normal later start must leave every file alone, including its modification time.
        QCOMPARE(changedFiles(before, d.snapshot()), QStringList{});
        QCOMPARE(d.preferences.writes, writes);
        QCOMPARE(d.preferences.values.value(CommonVariables::PrefsFirstRun), firstRunMark);
        QCOMPARE(r.quotes.UnseenQuotes, ServerQuotes);
        QCOMPARE(r.quotes.CurrentVersion, 7);
        QCOMPARE(r.cache.GetCacheList(), ServerQuotes);
        QCOMPARE(r.quotes.PersonalData, d.read<core::PersonalData>(PersonalDataFile));
        QVERIFY(r.toast.shown.isEmpty());
    }

    void missingMarkOrListMeansAFirstRunAgain_data()
    {
        QTest::addColumn<bool>("keepMark");
        QTest::addColumn<bool>("keepList");
        QTest::newRow("quote list deleted") << true << false;
        // The mark lost with the preferences (a full disk) while the data is all there.
        QTest::newRow("first-run mark missing") << false << true;
        QTest::newRow("both missing") << false << false;
    }
    // A start counts as a later run only if both the mark and the quote list are there. Each row
    // takes away one or both, and the start must then make what is missing without touching what
    // is left.
    void missingMarkOrListMeansAFirstRunAgain()
    {
        QFETCH(bool, keepMark);
        QFETCH(bool, keepList);
        Device d;
        d.installedEarlier();
        if (!keepMark)
            d.preferences.values.remove(CommonVariables::PrefsFirstRun);
        if (!keepList)
            d.remove(QuotesFile);
        d.ageFiles();
        const Snapshot before = d.snapshot();

        // Has to exist before the Run, or lines logged while the splash is being constructed would
        // be missed.
        LogCapture log;
        Run r(d);
        r.finishStartup();
        QVERIFY(r.splash->StartupDone());
        QCOMPARE(r.splash->nextScene, u"OnBoarding"_s);
        // One write in each row: the mark is stored anew even where an old one was still there.
        QCOMPARE(d.preferences.writes, 1);
        const QString mark = d.preferences.values.value(CommonVariables::PrefsFirstRun);
        QVERIFY(mark != EarlierFirstRun);
        QVERIFY(isRecentDateTimeText(mark));

        // The user's settings and categories stay as they were, and so does a stored list:
        // only a missing one is built from the built-in text.
        const QStringList quotes = keepList ? ServerQuotes : BuiltInQuotes;
        // With the list kept, nothing on disk may change, as the new mark goes to the preferences.
        // With it deleted, the list is the one file that appears.
        QCOMPARE(changedFiles(before, d.snapshot()),
                 keepList ? QStringList{} : QStringList{QuotesFile});
        const auto stored = d.read<core::Quotes>(QuotesFile);
        QCOMPARE(stored.List, quotes);
        QCOMPARE(stored.BuildNumber, keepList ? 7 : 0);
        QCOMPARE(r.quotes.CurrentVersion, keepList ? 7 : 0);
        QCOMPARE(d.read<core::Categories>(CategoriesFile).List,
                 (QStringList{u"General"_s, u"Iubire"_s}));
        QCOMPARE(r.quotes.PersonalData, d.read<core::PersonalData>(PersonalDataFile));
        QVERIFY(!r.quotes.PersonalData.Music.Play);
        QCOMPARE(r.quotes.UnseenQuotes, quotes);
        QCOMPARE(r.cache.GetCacheList(), quotes);
        // The warning belongs to the case where a list is stored but the mark is gone. With the
        // list deleted there is nothing unusual to log, so the line must be absent.
        QCOMPARE(!log.LinesStartingWith(u"[!] First run with a stored quote list"_s).isEmpty(),
                 keepList);
    }

    // A first-run mark that cannot be stored is told; the data is made as on any first run.
    void unsavedFirstRunMarkIsTold()
    {
        Device d;
        d.preferences.failWrites = true;
        Run r(d);
        QCOMPARE(r.splash->nextScene, u"OnBoarding"_s);
        // Shown during construction, without a frame, unlike the notices about damaged files,
        // which wait for the clock.
        QCOMPARE(r.toast.shown, QStringList{CommonVariables::Storage_SaveFailed});
        QCOMPARE(d.fileNames(), (QStringList{CategoriesFile, PersonalDataFile, QuotesFile}));

        // The next start is a first run again, and keeps what the first one made.
        d.preferences.failWrites = false;
        // Swaps the list made by the first start for another one. If the second start rebuilt it,
        // the built-in quotes and build number 0 would come back in place of 7.
        d.write(QuotesFile, core::Quotes{ServerQuotes, 7, core::DateTime::Now()});
        Run again(d);
        again.finishStartup();
        QCOMPARE(again.splash->nextScene, u"OnBoarding"_s);
        QCOMPARE(again.quotes.UnseenQuotes, ServerQuotes);
        QCOMPARE(d.read<core::Quotes>(QuotesFile).BuildNumber, 7);
        QVERIFY(again.toast.shown.isEmpty());
    }

    // Saves cut short by a killed process leave their temporary files; a start clears them
    // before anything else touches the folder.
    void leftoversOfUnfinishedSavesGoAtStart()
    {
        Device d;
        d.installedEarlier();
        // Leftovers have the name of a stored file plus a dot and six characters. Notes.txt below
        // does not fit that pattern and must survive the cleaning.
        d.writeRaw(FavoritesFile + u".Qw3rTy"_s, QByteArray(2500, 'x'));
        d.writeRaw(PersonalDataFile + u".a1B2c3"_s, QByteArray(2500, 'x'));
        d.writeRaw(u"Notes.txt"_s, "the user's");
        d.ageFiles(); // left by a run long gone, not a save under way
        Run r(d);
        r.finishStartup();
        QCOMPARE(d.fileNames(),
                 (QStringList{CategoriesFile, u"Notes.txt"_s, PersonalDataFile, QuotesFile}));
        QCOMPARE(r.quotes.PersonalData, d.read<core::PersonalData>(PersonalDataFile));
        QVERIFY(!r.quotes.PersonalData.Music.Play); // the user's own, not a new file
    }

    // The mark and the list are both there, so this stays a later run. The missing settings file
    // is made with the default values and no other file is touched.
    void deletedPersonalDataIsRecreatedOnALaterRun()
    {
        Device d;
        d.installedEarlier();
        d.remove(PersonalDataFile);
        d.ageFiles();
        const Snapshot before = d.snapshot();

        Run r(d);
        r.finishStartup();
        QCOMPARE(r.splash->nextScene, u"Application"_s);
        QCOMPARE(changedFiles(before, d.snapshot()), QStringList{PersonalDataFile});
        QCOMPARE(d.read<core::PersonalData>(PersonalDataFile), r.quotes.PersonalData);
        QCOMPARE(r.quotes.PersonalData.Music, core::Music{});
        QCOMPARE(r.quotes.PersonalData.Gestures, core::Gestures{});
        QCOMPARE(r.quotes.PersonalData.Requests.CurrentRequestsSent, 0);
        // The mark was there already, so nothing is written to the preferences.
        QCOMPARE(d.preferences.writes, 0);
        QCOMPARE(r.quotes.UnseenQuotes, ServerQuotes);
        QCOMPARE(r.cache.GetCacheList(), ServerQuotes);
        QVERIFY(r.toast.shown.isEmpty());
    }

    void olderFilesAreMigratedBeforeTheDataIsLoaded_data()
    {
        QTest::addColumn<bool>("laterRun");
        QTest::addColumn<bool>("olderMusic"); // the opposite of what the run would find without
        QTest::newRow("first run") << false << false;
        QTest::newRow("later run") << true << true;
    }
    // On a first run music would be on by default, so the old file says off; on a later run the
    // stored settings say off, so the old file says on. Either way the expected value can come
    // only from the old file.
    void olderFilesAreMigratedBeforeTheDataIsLoaded()
    {
        QFETCH(bool, laterRun);
        QFETCH(bool, olderMusic);
        Device d;
        if (laterRun)
            d.installedEarlier();
        core::Obsolete::UserData older;
        older.music = olderMusic;
        older.nots = false;
        // The old index is a float and one lower than the new one: 1.0 here must arrive as 2. The
        // later run has 2 stored already, so it is the first run that shows the conversion.
        older.musicIndex = 1.0f;
        d.write(CommonVariables::Obsolete_UserDataPath, older);
        d.write(CommonVariables::Obsolete_FavoritesPath,
                core::Obsolete::Favorites{{u"Unu"_s, u"Doi"_s}, {}, {}});
        // The old quote file is removed without being loaded. Reading this text would fail and
        // show a toast, and the test expects none.
        d.writeRaw(CommonVariables::Obsolete_QuotesPath, "never read");

        Run r(d);
        r.finishStartup();
        QCOMPARE(r.splash->nextScene, laterRun ? u"Application"_s : u"OnBoarding"_s);
        // The settings in memory are the carried-over ones, so the migration came first.
        QCOMPARE(r.quotes.PersonalData.Music.Play, olderMusic);
        QCOMPARE(r.quotes.PersonalData.Music.MusicIndex, 2);
        QVERIFY(!r.quotes.PersonalData.Notifications.NewQuotesNotification);
        QCOMPARE(d.read<core::PersonalData>(PersonalDataFile), r.quotes.PersonalData);
        QCOMPARE(d.read<core::FavoritesList>(FavoritesFile).Quotes.size(), 2);
        // The three old files are gone, and the favorites file is there because the old favorites
        // were carried over into it.
        QCOMPARE(d.fileNames(),
                 (QStringList{CategoriesFile, FavoritesFile, PersonalDataFile, QuotesFile}));
        QVERIFY(r.toast.shown.isEmpty());
    }

    void damagedFileIsToldAndTheRunGoesOn_data()
    {
        QTest::addColumn<QString>("damaged");
        QTest::addColumn<bool>("laterRun");
        QTest::addColumn<QString>("scene");
        QTest::addColumn<QStringList>("quotes");
        QTest::addColumn<QString>("told"); // %1: where the file was kept aside
        QTest::newRow("personal data, later run")
            << PersonalDataFile << true << u"Application"_s << ServerQuotes
            << u"Fișierul cu setările (PersonalData.plimo) era deteriorat. L-am păstrat deoparte "
               u"ca %1 și am folosit valorile inițiale."_s;
        QTest::newRow("quote list, later run")
            << QuotesFile << true << u"Application"_s << BuiltInQuotes
            << u"Fișierul cu citatele (Quotes.plimo) era deteriorat. L-am păstrat deoparte ca %1 "
               u"și am folosit valorile inițiale."_s;
        QTest::newRow("personal data, first run")
            << PersonalDataFile << false << u"OnBoarding"_s << BuiltInQuotes
            << u"Fișierul cu setările (PersonalData.plimo) era deteriorat. L-am păstrat deoparte "
               u"ca %1 și am folosit valorile inițiale."_s;
    }
    // Each row damages one file before the start. The start must put it aside under another name,
    // store a usable file in its place, tell the user once and still reach the scene it would have
    // reached.
    void damagedFileIsToldAndTheRunGoesOn()
    {
        QFETCH(QString, damaged);
        QFETCH(bool, laterRun);
        QFETCH(QString, scene);
        QFETCH(QStringList, quotes);
        QFETCH(QString, told);
        Device d;
        if (laterRun)
            d.installedEarlier();
        d.writeRaw(damaged, "not a record file at all");

        LogCapture log;
        Run r(d);
        r.finishStartup();
        r.frames(1); // told in the frame after the one that found it
        QVERIFY(r.splash->StartupDone());
        QCOMPARE(r.splash->nextScene, scene);
        // Exactly one file kept aside is expected, and its full name is what the toast has to show
        // in place of %1.
        const QStringList kept = QDir(d.folder.path()).entryList({damaged + u".damaged-*"});
        QCOMPARE(kept.size(), 1);
        QCOMPARE(r.toast.shown, QStringList{told.arg(kept.front())});
        QVERIFY(!log.LinesStartingWith(u"[!]").filter(damaged).isEmpty());

        // The file is replaced by one that loads, and the run has the data it needs.
        if (damaged == QuotesFile)
            QCOMPARE(d.read<core::Quotes>(QuotesFile).List, BuiltInQuotes);
        else
            QCOMPARE(d.read<core::PersonalData>(PersonalDataFile), r.quotes.PersonalData);
        QCOMPARE(r.quotes.UnseenQuotes, quotes);
        QCOMPARE(r.cache.GetCacheList(), quotes);

        r.splash->ChangeScene();
        // Thirty frames, enough for the scene change of 0.25 s. The toast count after it shows
        // that the notice is not repeated.
        r.clock.AdvanceBy(0.5, Frame);
        QCOMPARE(r.sceneLoader.currentScene(), scene);
        QCOMPARE(r.toast.shown.size(), 1);
    }

    void changeSceneWaitsForTheStartupTask_data()
    {
        QTest::addColumn<bool>("laterRun");
        QTest::addColumn<QString>("scene");
        QTest::newRow("first run, data ready at once") << false << u"OnBoarding"_s;
        QTest::newRow("later run, data ready once read") << true << u"Application"_s;
    }
    void changeSceneWaitsForTheStartupTask()
    {
        QFETCH(bool, laterRun);
        QFETCH(QString, scene);
        Device d;
        if (laterRun)
            d.installedEarlier();
        Run r(d);
        Timeline timeline;
        timeline.watch(r);

        // Asked for before a later run has its data. The request must be remembered and carried
        // out when the task ends, without a second call.
        r.splash->ChangeScene();
        r.frames(10);
        // On a first run the transition starts inside ChangeScene, at clock time 0. On a later run
        // it starts on the frame that takes in the list: 10 frames of waiting and one more make
        // 11/60, about 0.183 s.
        double transitionAt = 0.0;
        if (laterRun) {
            QVERIFY(timeline.events.isEmpty());
            r.finishStartup();
            transitionAt = r.clock.Time();
        }
        r.clock.AdvanceBy(1.0, Frame);

        QCOMPARE(timeline.names(),
                 (QStringList{u"transition"_s, u"changing "_s + scene, u"scene "_s + scene}));
        QVERIFY(sameTime(timeline.at(u"transition"_s), transitionAt));
        // The new scene is current 0.25 s after the transition starts, so at 0.25 s on a first run
        // and at about 0.433 s on a later one.
        QVERIFY(sameTime(timeline.at(u"scene "_s + scene), transitionAt + 0.25));
        QCOMPARE(r.sceneLoader.currentScene(), scene);
    }

    // A read of the list begun before the app is taken over when it is of the file the
    // start-up reads and that file has not changed since; otherwise the start-up reads the
    // file itself. "unchanged" damages the file in place behind the read's back, keeping its
    // size and time: only a read taken over still gives the list.
    void earlyReadIsTakenOverOnlyForTheSameFile_data()
    {
        QTest::addColumn<QString>("change");
        QTest::addColumn<QStringList>("loaded");
        const QStringList newer{u"Mai nou"_s};
        QTest::newRow("unchanged") << u"none"_s << ServerQuotes;
        QTest::newRow("replaced since") << u"replace"_s << newer;
        QTest::newRow("of another folder") << u"other"_s << ServerQuotes;
    }
    void earlyReadIsTakenOverOnlyForTheSameFile()
    {
        QFETCH(QString, change);
        QFETCH(QStringList, loaded);
        Device d;
        d.installedEarlier();
        d.ageFiles(); // to the whole second, which the file's time is set back to below
        Device other;
        // This list must not turn up in any row. In the row that reads it ahead, the path differs
        // from the one the start-up uses, so the result has to be dropped.
        other.write(QuotesFile, core::Quotes{{u"Din alt dosar"_s}, 3, {}});

        startup::QuoteListPrefetch prefetch(change == u"other" ? other.path(QuotesFile)
                                                               : d.path(QuotesFile));
        // Lets the early read finish on the file as it is now. Without this wait the change below
        // could come first, and the outcome would depend on timing.
        QThreadPool::globalInstance()->waitForDone();
        if (change == u"none") {
            QFile file(d.path(QuotesFile));
            const QDateTime modified = QFileInfo(file).lastModified();
            QVERIFY(file.open(QIODevice::ReadWrite));
            // ReadWrite does not truncate, so writing as many bytes as the file holds replaces its
            // content and keeps its size.
            file.write(QByteArray(file.size(), 'x'));
            // The bytes have to reach the file before its time is set back, as a later write would
            // give it a new time and the early read would be rejected.
            QVERIFY(file.flush());
            QVERIFY(file.setFileTime(modified, QFileDevice::FileModificationTime));
        } else if (change == u"replace") {
            d.write(QuotesFile, core::Quotes{loaded, 8, core::DateTime::Now()});
        }

        // The Run receives only a pointer, so the prefetch is declared before it and outlives it.
        Run r(d, &prefetch);
        r.finishStartup();
        QVERIFY(r.splash->StartupDone());
        QCOMPARE(r.quotes.UnseenQuotes, loaded);
        // In the "unchanged" row this is a second proof: had the start-up read the overwritten
        // file itself, a notice about damage would have been due.
        QVERIFY(r.toast.shown.isEmpty());
    }

    void splashLeftDuringTheBackgroundReadChangesNothing()
    {
        // The start-up scene can go (the app closing) while the worker still reads.
        Device d;
        d.installedEarlier();
        d.ageFiles();
        const Snapshot before = d.snapshot();
        Run r(d);
        r.splash->ChangeScene();
        // Destroys the splash while both a scene request and a read are pending. Neither may act
        // afterwards on the services, which are still alive.
        r.splash.reset();
        r.deliverBackgroundRead();
        // Half a second, twice the length of a scene change, so one that had started by mistake
        // would be complete and visible.
        r.frames(30);
        QVERIFY(r.quotes.UnseenQuotes.isEmpty());
        QVERIFY(r.cache.GetCacheList().isEmpty());
        QCOMPARE(r.sceneLoader.currentScene(), QString());
        QCOMPARE(changedFiles(before, d.snapshot()), QStringList{});
    }

    void splashPlaysTheMusicThenChangesScene_data()
    {
        QTest::addColumn<bool>("laterRun");
        QTest::addColumn<bool>("storedMusic");
        QTest::addColumn<QString>("scene");
        QTest::newRow("first run, music on by default") << false << true << u"OnBoarding"_s;
        QTest::newRow("later run, music on") << true << true << u"Application"_s;
        QTest::newRow("later run, music off") << true << false << u"Application"_s;
    }
    // On a first run no settings are written beforehand, so the expected music comes from the
    // default values. The later runs store the setting explicitly.
    void splashPlaysTheMusicThenChangesScene()
    {
        QFETCH(bool, laterRun);
        QFETCH(bool, storedMusic);
        QFETCH(QString, scene);
        Device d;
        if (laterRun) {
            d.installedEarlier();
            core::PersonalData data = Device::customPersonalData();
            data.Music.Play = storedMusic;
            d.write(PersonalDataFile, data);
        }
        Run r(d);
        // The result is delivered but no frame is advanced, so the clock still stands at 0 and the
        // times below count from the start of the animation. Its first frame also takes in the
        // list.
        r.deliverBackgroundRead();
        Timeline timeline;
        timeline.watch(r);

        r.splash->StartSplashAnimation();
        QCOMPARE(r.splash->splashProgress(), 0.0);
        // Half of the animation's 2.6 s, hence a progress of 0.5.
        r.clock.AdvanceBy(1.3, Frame);
        QVERIFY(qAbs(r.splash->splashProgress() - 0.5) < 1e-6);
        // Brings the clock to 3.3 s, past the end of the scene change at 2.6 + 0.25 = 2.85 s.
        r.clock.AdvanceBy(2.0, Frame);

        QStringList expected{u"transition"_s, u"changing "_s + scene, u"scene "_s + scene};
        if (storedMusic)
            expected.prepend(u"music on"_s);
        QCOMPARE(timeline.names(), expected);
        QCOMPARE(r.player.playing, storedMusic);
        if (storedMusic)
            QVERIFY(sameTime(timeline.at(u"music on"_s), 0.4));
        QVERIFY(sameTime(timeline.at(u"transition"_s), 2.6));
        QVERIFY(sameTime(timeline.at(u"scene "_s + scene), 2.6 + 0.25));
        QCOMPARE(r.splash->splashProgress(), 1.0);
        QCOMPARE(r.sceneLoader.currentScene(), scene);
    }
};

// Supplies the QCoreApplication that delivering posted events relies on, without needing a
// display.
QTEST_GUILESS_MAIN(TestSplashscreen)
#include "tst_splashscreen.moc"
