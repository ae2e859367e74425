/*
 * Checks how the user is told of damaged or unreadable stored files, using real files in a
 * temporary folder and a clock moved by hand. A load through the file manager records a storage
 * problem, the notices pick it up, and the toast double notes the text once a frame has run. The
 * order damage, load, frame, check therefore matters. The wording is also checked apart from files
 * and frames, by handing a problem straight to the text function. Two cases expect silence: a
 * failed save, and notices destroyed before the damage is found.
 */
#include "../TestSupport.h"
#include "CommonVariables.h"
#include "FileManager.h"
#include "platform/doubles/PlatformDoubles.h"
#include "records/Categories.h"
#include "records/FavoritesList.h"
#include "startup/StorageNotices.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;
using core::CommonVariables;
using core::StorageProblem;

namespace {

// The app's stored files with the notices wired to a toast, on a hand-driven clock.
struct Fixture {
    // Members are built in the order they are declared and destroyed in reverse. The folder
    // therefore exists before the stored files are set up on it, and the notices go first, while
    // the files, toast and clock they were given are still alive.
    QTemporaryDir folder;
    core::StoredFiles files{folder.path()};
    core::QuoteState quotes;
    core::FavoritesState favorites;
    core::QuotesManager cache;
    core::FileManager manager{files, quotes, favorites, cache};
    platform::doubles::RecordingToast toast;
    engine::FrameClock clock;
    startup::StorageNotices notices{files, toast, clock};

    void damage(const QString& name)
    {
        // The file closes when it goes out of scope, so the bytes are on disk before a load
        // follows.
        QFile file(folder.filePath(name));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("not a stored record");
    }
    QString keptAs(const QString& name) const
    {
        // A name comes back for exactly one kept copy. With none, or with two after a second
        // damage, the result is empty.
        const QStringList kept = QDir(folder.path()).entryList({name + u".damaged-*"});
        return kept.size() == 1 ? kept.front() : QString();
    }
};

} // namespace

class TestStorageNotices : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Whatever finds the damage, and whenever: the user hears of it in the next frame, with
    // the file and the name it was kept aside under.
    void damageFoundAtAnyTimeIsToldOnce_data()
    {
        QTest::addColumn<QString>("fileName");
        QTest::addColumn<QString>("text"); // %1: the kept-aside name
        QTest::newRow("favorites, as the main scene loads them")
            << CommonVariables::FavoriteListPathFile
            << u"Fișierul cu favoritele (Favorites.plimo) era deteriorat. L-am păstrat deoparte "
               u"ca %1 și am folosit valorile inițiale."_s;
        QTest::newRow("categories, as the main scene loads them")
            << CommonVariables::CategoriesPathFile
            << u"Fișierul cu categoriile (Categories.plimo) era deteriorat. L-am păstrat deoparte "
               u"ca %1 și am folosit valorile inițiale."_s;
        QTest::newRow("quotes, at a later reload")
            << CommonVariables::QuotesListPathFile
            << u"Fișierul cu citatele (Quotes.plimo) era deteriorat. L-am păstrat deoparte ca %1 "
               u"și am folosit valorile inițiale."_s;
    }
    void damageFoundAtAnyTimeIsToldOnce()
    {
        QFETCH(QString, fileName);
        QFETCH(QString, text);
        Fixture f;
        f.clock.AdvanceBy(5.0); // long after start-up
        f.damage(fileName);
        if (fileName == CommonVariables::FavoriteListPathFile)
            f.manager.LoadFavoritesFile();
        else if (fileName == CommonVariables::CategoriesPathFile)
            f.manager.LoadFavoritesCategories();
        else
            f.manager.LoadQuotesFile();
        // The load alone shows nothing; the problem waits for the next frame.
        QVERIFY(f.toast.shown.isEmpty());
        f.clock.NextFrame();
        // The kept name exists only after the load, so %1 is filled here and not in the data rows.
        // Comparing the whole list checks the count and the text together.
        QCOMPARE(f.toast.shown, QStringList{text.arg(f.keptAs(fileName))});
        f.clock.AdvanceBy(3.0);
        QCOMPARE(f.toast.shown.size(), 1);
    }

    // One toast replaces another on screen, so what one frame finds shares one toast.
    void problemsFoundTogetherShareOneToast()
    {
        Fixture f;
        f.damage(CommonVariables::FavoriteListPathFile);
        f.damage(CommonVariables::CategoriesPathFile);
        f.manager.LoadFavoritesFile();
        f.manager.LoadFavoritesCategories();
        f.clock.NextFrame();
        QCOMPARE(f.toast.shown.size(), 1);
        const QString told = f.toast.shown.front();
        // The favorites were loaded first, so their sentence opens the shared text. The comparison
        // ends at the kept name.
        QVERIFY(told.startsWith(u"Fișierul cu favoritele (Favorites.plimo) era deteriorat. L-am "
                                u"păstrat deoparte ca " +
                                f.keptAs(CommonVariables::FavoriteListPathFile)));
        // The leading space is what separates the second notice from the first.
        QVERIFY(told.contains(u" Fișierul cu categoriile (Categories.plimo) era deteriorat. L-am "
                              u"păstrat deoparte ca " +
                              f.keptAs(CommonVariables::CategoriesPathFile)));

        // Found in a later frame, told in a toast of its own.
        f.damage(CommonVariables::FavoriteListPathFile);
        // The earlier load moved the first damaged file aside, so this one leaves a second kept
        // copy. keptAs would now give an empty string, which is why the toasts are just counted.
        f.manager.LoadFavoritesFile();
        f.clock.NextFrame();
        QCOMPARE(f.toast.shown.size(), 2);
    }

    void eachKindOfProblemHasItsWords_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("keptAs");
        QTest::addColumn<QString>("text");
        QTest::newRow("damaged, kept aside")
            << int(StorageProblem::Kind::Damaged) << u"PersonalData.plimo.damaged-1"_s
            << u"Fișierul cu setările (PersonalData.plimo) era deteriorat. L-am păstrat deoparte "
               u"ca PersonalData.plimo.damaged-1 și am folosit valorile inițiale."_s;
        QTest::newRow("damaged, could not be moved")
            << int(StorageProblem::Kind::Damaged) << QString()
            << u"Fișierul cu setările (PersonalData.plimo) era deteriorat și nu a putut fi mutat "
               u"deoparte. Am folosit valorile inițiale."_s;
        QTest::newRow("unreadable")
            << int(StorageProblem::Kind::Unreadable) << QString()
            << u"Fișierul cu setările (PersonalData.plimo) nu a putut fi citit, așa că l-am lăsat "
               u"neatins. Cât timp nu poate fi citit, modificările lui nu se pot salva."_s;
    }
    void eachKindOfProblemHasItsWords()
    {
        QFETCH(int, kind);
        QFETCH(QString, keptAs);
        QFETCH(QString, text);
        // The third value is the technical detail of the problem. None of the expected texts
        // contains it, so a notice that leaked it would fail.
        const StorageProblem problem{StorageProblem::Kind(kind),
                                     CommonVariables::PersonalDataPathFile, u"reason"_s, keptAs};
        QCOMPARE(startup::StorageNotices::TextFor({problem}), text);
    }

    // A failed save is told by the operation that saved, which knows what it undid.
    void failedSavesAreLeftToTheirOperation()
    {
        Fixture f;
        // A folder under the file's name cannot be replaced by a saved file, so the save has to
        // fail.
        QVERIFY(QDir(f.folder.path()).mkdir(CommonVariables::CategoriesPathFile));
        f.favorites.myQuoteCategories = {CommonVariables::DefaultCategory};
        QVERIFY(!f.manager.SaveFavoritesCategories());
        // Enough time for a waiting notice to appear, so the empty list means none was queued.
        f.clock.AdvanceBy(1.0);
        QVERIFY(f.toast.shown.isEmpty());
    }

    // Built from separate objects instead of the fixture, because here the notices have to end
    // before the files, toast and clock do.
    void noticesGoneLeaveTheFilesQuiet()
    {
        QTemporaryDir folder;
        core::StoredFiles files(folder.path());
        platform::doubles::RecordingToast toast;
        engine::FrameClock clock;
        {
            // The inner scope destroys the notices at once, before there is a problem to tell.
            startup::StorageNotices notices(files, toast, clock);
        }
        QFile junk(folder.filePath(CommonVariables::CategoriesPathFile));
        QVERIFY(junk.open(QIODevice::WriteOnly));
        junk.write("junk");
        junk.close();
        // The result is ignored: the read matters for the problem it records.
        files.Read<core::Categories>(CommonVariables::CategoriesPathFile);
        clock.AdvanceBy(1.0);
        QVERIFY(toast.shown.isEmpty());
        // The damage was found and recorded, so the silence comes from the missing notices and not
        // from a read that went well.
        QCOMPARE(files.Problems().size(), 1);
    }
};

QTEST_GUILESS_MAIN(TestStorageNotices)
#include "tst_storagenotices.moc"
