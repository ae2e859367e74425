// The settings page's controller on the hand clock: the music row and switch, the user's
// own file (picked, refused, removed, gone missing), the template previews and the links.

#include "../TestSupport.h"
#include "CommonVariables.h"
#include "FileManager.h"
#include "MusicTestSupport.h"
#include "platform/doubles/PlatformDoubles.h"
#include "settings/CreditsUIManager.h"
#include "settings/RedirectUrls.h"
#include "settings/SettingsManager.h"
#include "startup/PagesManipulator.h"

#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;
using core::CommonVariables;
using settings::AudioManager;
using settings::SettingsManager;

namespace {

using namespace musictest;

// A whole settings page on doubles, built anew by each test: player, picker, links and toast
// record or script the outside world, while the managers and storage work on a temporary folder.
// The members initialise in the order they are declared below, ahead of the constructor's body, so
// each one may take references to those above it.
struct Page {
    explicit Page(const core::Music& music = {}, QString serverBase = u"https://tovi.test/"_s)
    {
        // The loaded data is the base and only its music is replaced. It is saved before the
        // manager exists, so the first stored() already answers with the music the test asked for.
        quotes.PersonalData = fileManager.LoadPersonalData();
        quotes.PersonalData.Music = music;
        fileManager.SavePersonalData();
        quotes.CurrentTovi = u"Citatul de pe prima pagină"_s;
        tracks = {{u"Unu"_s, u"Tovi"_s, Track1},
                  {u"Doi"_s, u"Tovi"_s, Track2},
                  {u"Trei"_s, u"Tovi"_s, Track3}};
        manager = std::make_unique<SettingsManager>(
            SettingsManager::Services{.quotes = quotes,
                                      .fileManager = fileManager,
                                      .audioManager = audio,
                                      .picker = picker,
                                      .links = links,
                                      .toast = toast,
                                      .page = *pages.page(u"Settings"_s),
                                      .pages = pages,
                                      .clock = clock,
                                      .tracks = tracks,
                                      .addresses = {.serverBase = serverBase,
                                                    .contactMail = u"contact@tovi.test"_s,
                                                    .packageId = u"ro.tovi.test"_s,
                                                    .projectPage = u"https://tovi.test/"_s}});
        clock.Advance(Frame);
        audio.CheckAndPlay(quotes.PersonalData.Music);
        // Lets the first fade-in end, with 0.1 s to spare, so a test with music on starts at the
        // steady volume of 0.5.
        run(FadeSeconds + 0.1);
    }

    // One visit to the page: left, entered again, and given a frame. Leaving first makes this a
    // new visit even when the page is already showing, which the tests use to see what survives
    // between visits.
    void show()
    {
        settingsPage().SetShown(false);
        settingsPage().SetShown(true);
        clock.Advance(Frame);
    }
    // Moves the hand clock in steps of one frame, so fades pass through their middle values and no
    // real time is waited for.
    void run(double seconds) { clock.AdvanceBy(seconds, Frame); }
    engine::Page& settingsPage() { return *pages.page(u"Settings"_s); }
    // Asks the file manager again instead of reading quotes.PersonalData, so a test can tell a
    // saved change from one made only in memory.
    core::Music stored() { return fileManager.LoadPersonalData().Music; }
    // Which entries show the now-playing indicator, and which are on the page.
    QList<int> marked() const
    {
        QList<int> ids;
        for (settings::MusicCardPrefab* card : manager->musicCards()) {
            // Both flags must agree for an entry to count. The result is a list, not one id, so
            // two entries marked at once would fail a comparison with a single id.
            if (card->isPlaying() && card->musicAnimationShown())
                ids.append(card->index());
        }
        return ids;
    }
    // The first card is the user's own file, id 0; the built-in tracks follow from id 1.
    bool customShown() const { return manager->musicCards().front()->shown(); }
    QString file(const QString& name) { return musicFile(QDir(folder.path()), name); }

    // Comes first because files takes its path while being initialised; it is also destroyed last,
    // after everything that works in the folder.
    QTemporaryDir folder;
    core::StoredFiles files{folder.path()};
    core::QuoteState quotes;
    core::FavoritesState favorites;
    core::QuotesManager cache;
    core::FileManager fileManager{files, quotes, favorites, cache};
    engine::FrameClock clock;
    platform::doubles::FakeAudioPlayer player;
    // The order of the sources gives the ids: PlayMusic(3) ends at Track3, while id 0 is left for
    // the user's own file.
    AudioManager audio{player, clock, {Track1, Track2, Track3}};
    // Answers with nextPath, an empty one meaning a cancelled pick. With answerAtOnce off the
    // answer waits for Finish().
    platform::doubles::ScriptedAudioFilePicker picker;
    platform::doubles::RecordingLinkOpener links;
    platform::doubles::RecordingToast toast;
    startup::PagesManipulator pages{clock, startup::PagesManipulator::AllPageNames(), {}};
    QList<settings::BuiltInTrack> tracks;
    // Made in the constructor's body, once the tracks are filled and the data is saved. Being
    // declared last, it is destroyed before the services it was given.
    std::unique_ptr<SettingsManager> manager;
};

} // namespace

class TestSettingsManager : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void showingThePageShowsTheStoredMusic()
    {
        Page p(musicOf(true, 2, u"/muzică/veche.mp3"_s));
        QSignalSpy scrolls(p.manager.get(), &SettingsManager::scrollsReset);
        // Changed after the manager was made, so the last template can show this text only if
        // showing the page refreshes it.
        p.quotes.CurrentTovi = u"Alt citat"_s;
        p.show();
        QCOMPARE(scrolls.size(), 1);
        QVERIFY(p.manager->musicOn());
        QVERIFY(p.manager->musicEntriesShown());
        // A stored path shows as an entry only while it is the selected music.
        QVERIFY(!p.customShown());
        QCOMPARE(p.marked(), QList<int>{2});
        QCOMPARE(p.manager->templatePrefabs().size(), home::TemplatePrefab::Count);
        QCOMPARE(p.manager->templatePrefabs().back()->mainText(), u"Alt citat"_s);
    }

    void musicOffHidesTheRowAndFadesOut()
    {
        Page p(musicOf(true, 3));
        p.show();
        // The row and the saved setting change at once; the sound takes a whole fade to reach
        // zero.
        p.manager->ToggleMusic(false);
        QVERIFY(!p.manager->musicEntriesShown());
        QVERIFY(!p.stored().Play);
        p.run(FadeSeconds + 0.1);
        QCOMPARE(p.player.volume, 0.0);

        p.show();
        QVERIFY(!p.manager->musicOn());
        QVERIFY(!p.manager->musicEntriesShown());
        // Showing the stored state does not act on it.
        QCOMPARE(p.player.volume, 0.0);

        p.manager->ToggleMusic(true);
        QVERIFY(p.manager->musicEntriesShown());
        QVERIFY(p.stored().Play);
        p.run(FadeSeconds + 0.1);
        // The choice of track 3 outlives the switch being off: turning it on again needs no new
        // choice.
        QCOMPARE(p.player.source, Track3);
        QCOMPARE(p.player.volume, 0.5);
    }

    void choosingATrack()
    {
        Page p(musicOf(true, 1));
        p.show();
        // The player double keeps a list of the sources it was given, so an unchanged length
        // proves that nothing was started again, even with the same track.
        const qsizetype sources = p.player.sources.size();
        // The music that already plays: only the marks.
        p.manager->PlayMusic(1);
        QCOMPARE(p.player.sources.size(), sources);
        QCOMPARE(p.marked(), QList<int>{1});

        p.manager->PlayMusic(3);
        QCOMPARE(p.marked(), QList<int>{3});
        QCOMPARE(p.stored().MusicIndex, 3);
        // Room for two fades, the old track's out and the new one's in, with 0.1 s to spare for
        // each. The mark and the saved index above did not wait for them.
        p.run(2 * FadeSeconds + 0.2);
        QCOMPARE(p.player.source, Track3);
        QCOMPARE(p.player.volume, 0.5);
    }

    void pickingAFile()
    {
        Page p(musicOf(true, 2));
        p.show();
        // The name has spaces, a diacritic and a #. In an address a bare # begins the fragment, so
        // a source made by joining strings would lose "2.mp3"; the comparison with fromLocalFile()
        // below would catch it. The title drops just the extension.
        const QString path = p.file(u"Cântecul meu #2.mp3"_s);
        // Holds the pick open, so the permission line and the file filter can be checked before
        // any file is chosen.
        p.picker.answerAtOnce = false;
        p.picker.nextPath = path;
        LogCapture log;
        p.manager->AddCustomMusic();
        QCOMPARE(log.Lines(), QStringList{u"Permission result: Granted"_s});
        QCOMPARE(p.picker.patterns.front(), u"*.mp3"_s);
        p.picker.Finish(path);

        // Entry, mark and saved setting follow the pick immediately; the player's source is
        // checked only after the two fades.
        QVERIFY(p.customShown());
        QCOMPARE(p.manager->musicCards().front()->title(), u"Cântecul meu #2"_s);
        QCOMPARE(p.marked(), QList<int>{0});
        QCOMPARE(p.stored().MusicIndex, 0);
        QCOMPARE(p.stored().CustomMusicLocation, path);
        QVERIFY(!p.manager->forceSkipValidation());
        p.run(2 * FadeSeconds + 0.2);
        QCOMPARE(p.player.source, QUrl::fromLocalFile(path));
        QCOMPARE(p.audio.playingMusicId(), 0);

        // The same file again while it plays: the transition runs again.
        const qsizetype sources = p.player.sources.size();
        p.picker.answerAtOnce = true;
        p.manager->AddCustomMusic();
        p.run(2 * FadeSeconds + 0.2);
        // Unlike choosing the built-in track that already plays, picking the same file sets the
        // source anew. The address stays equal, so only the longer list shows it.
        QVERIFY(p.player.sources.size() > sources);
        QCOMPARE(p.player.source, QUrl::fromLocalFile(path));

        // Back to a track: the next visit no longer shows the file, but keeps its path.
        p.manager->PlayMusic(1);
        p.show();
        QVERIFY(!p.customShown());
        QCOMPARE(p.stored().CustomMusicLocation, path);
    }

    void aCancelledOrUnplayablePickChangesNothing_data()
    {
        QTest::addColumn<bool>("cancel");
        QTest::newRow("cancelled") << true;
        QTest::newRow("cannot be played") << false;
    }
    void aCancelledOrUnplayablePickChangesNothing()
    {
        QFETCH(bool, cancel);
        Page p(musicOf(true, 2));
        p.show();
        const QString path = p.file(u"imagine.mp3"_s);
        // The file is unplayable in both rows, but in the cancelled row its path is never handed
        // over, so no toast may appear there.
        p.player.unplayable.append(QUrl::fromLocalFile(path));
        p.picker.nextPath = cancel ? QString() : path;
        const core::Music before = p.stored();
        const qsizetype sources = p.player.sources.size();
        LogCapture log;
        p.manager->AddCustomMusic();
        // Gives a late answer time to arrive, and a fade begun by mistake time to show in the
        // volume.
        p.run(FadeSeconds);

        QCOMPARE(p.stored(), before);
        QCOMPARE(p.player.sources.size(), sources);
        QCOMPARE(p.player.volume, 0.5);
        QVERIFY(!p.customShown());
        QCOMPARE(p.marked(), QList<int>{2});
        // The two outcomes are told apart: a cancelled pick leaves a log line and no toast, an
        // unplayable file a toast and no such line.
        QCOMPARE(log.Lines().contains(u"Operation cancelled"_s), cancel);
        QCOMPARE(p.toast.shown,
                 cancel ? QStringList() : QStringList{CommonVariables::Music_CannotPlay});
    }

    void aMissingOwnFileMarksTrackOneAndKeepsTheSetting()
    {
        const QString path = u"/nu/mai/există.mp3"_s;
        Page p(musicOf(true, 0, path));
        p.show();
        QCOMPARE(p.player.source, Track1);
        // The entry follows the saved choice, still 0, while the mark follows what is heard, track
        // 1. Keeping the two apart lets the setting survive a file that is missing.
        QVERIFY(p.customShown());
        QCOMPARE(p.marked(), QList<int>{1});
        QCOMPARE(p.stored().MusicIndex, 0);
        QCOMPARE(p.stored().CustomMusicLocation, path);

        // Trying it again is refused; track 1 goes on.
        p.manager->PlayMusic(0);
        QCOMPARE(p.toast.shown, QStringList{CommonVariables::Music_CannotPlay});
        QCOMPARE(p.marked(), QList<int>{1});
        QCOMPARE(p.player.source, Track1);
    }

    void removingTheOwnFile_data()
    {
        QTest::addColumn<bool>("whilePlaying");
        QTest::newRow("while it plays") << true;
        QTest::newRow("while track 3 plays") << false;
    }
    void removingTheOwnFile()
    {
        QFETCH(bool, whilePlaying);
        Page p;
        const QString path = p.file(u"al meu.mp3"_s);
        // The file lies in the page's own folder, so its path is known only once the page exists.
        // The music is therefore set in memory here and started by hand below, after the
        // constructor has already run its own start.
        p.quotes.PersonalData.Music = musicOf(true, 0, path);
        p.show();
        p.audio.Play(0, true, path);
        p.run(2 * FadeSeconds);
        if (!whilePlaying) {
            // The page is not shown again after this: a new visit with track 3 selected would take
            // the own file's entry away, and there would be nothing to remove.
            p.manager->PlayMusic(3);
            p.run(2 * FadeSeconds + 0.2);
        }
        settings::CustomMusicCardPrefab* custom = p.manager->customMusicCard();
        // Moves the card from its place, so the zero after confirming is a real return and not the
        // starting value.
        custom->setCardOffset(-120.0);
        custom->OpenRemoveButton();
        // Taps during the opening fade do nothing.
        p.run(0.25);
        custom->ConfirmRemoveMusic();
        custom->CancelRemoveMusic();
        QVERIFY(custom->modalShown());
        // 0.25 + 0.3 = 0.55 s since opening, by when the fade is over and the buttons answer.
        p.run(0.3);
        QCOMPARE(custom->modalOpacity(), 1.0);

        custom->ConfirmRemoveMusic();
        QCOMPARE(custom->cardOffset(), 0.0);
        QCOMPARE(p.stored().CustomMusicLocation, QString());
        // Removing the selected file moves the choice from 0 to track 1; with track 3 selected the
        // choice stays 3.
        QCOMPARE(p.stored().MusicIndex, whilePlaying ? 1 : 3);
        // The setting is cleared at once, but the entry stays until the dialog has faded out, 0.35
        // s later.
        QVERIFY(p.customShown());
        p.run(0.35);
        QVERIFY(!custom->modalShown());
        QVERIFY(!p.customShown());
        p.run(2 * FadeSeconds);
        QCOMPARE(p.player.source, whilePlaying ? Track1 : Track3);
        QCOMPARE(p.marked(), QList<int>{whilePlaying ? 1 : 3});
    }

    void cancellingTheRemovalKeepsTheFile()
    {
        Page p;
        const QString path = p.file(u"al meu.mp3"_s);
        p.quotes.PersonalData.Music = musicOf(true, 0, path);
        p.show();
        settings::CustomMusicCardPrefab* custom = p.manager->customMusicCard();
        custom->OpenRemoveButton();
        p.run(0.55);
        custom->CancelRemoveMusic();
        p.run(0.35);
        QVERIFY(!custom->modalShown());
        QVERIFY(p.customShown());
        // Read from memory, because the test put the path there without saving it.
        QCOMPARE(p.quotes.PersonalData.Music.CustomMusicLocation, path);
    }

    void templatePreviewFades()
    {
        Page p;
        p.show();
        p.manager->templatePrefabs()[3]->PreviewThisTemplate();
        QVERIFY(p.manager->previewShown());
        // The preview counts as shown from the first moment, while still fully transparent; the
        // opacity moves with the frames that follow.
        QCOMPARE(p.manager->previewOpacity(), 0.0);
        QList<bool> shown;
        for (home::TemplatePrefab* preview : p.manager->templatePreviews())
            shown.append(preview->shown());
        QCOMPARE(shown, (QList<bool>{false, false, false, true, false, false}));
        // Neither another preview nor a close during the fade.
        p.run(0.5);
        p.manager->OpenTemplatePreview(1);
        p.manager->CloseTemplatePreview();
        QVERIFY(p.manager->templatePreviews()[3]->shown());
        // Still between half and full at 0.5 s and complete at 1.05 s, which also shows that the
        // two ignored calls neither restarted nor turned the fade.
        QVERIFY(p.manager->previewOpacity() > 0.5 && p.manager->previewOpacity() < 1.0);
        p.run(0.55);
        QCOMPARE(p.manager->previewOpacity(), 1.0);
        p.manager->CloseTemplatePreview();
        // Closing is quicker than opening: still shown after 0.25 s, gone by 0.55 s.
        p.run(0.25);
        QVERIFY(p.manager->previewShown());
        p.run(0.3);
        QVERIFY(!p.manager->previewShown());
        QCOMPARE(p.manager->previewOpacity(), 0.0);

        // Leaving the page during the opening fade: the next visit finds no preview.
        p.manager->OpenTemplatePreview(5);
        p.run(0.3);
        p.show();
        QVERIFY(!p.manager->previewShown());
        // Long enough for the interrupted opening to have finished, had it lived on; it must not
        // bring the preview back.
        p.run(1.0);
        QVERIFY(!p.manager->previewShown());
        p.manager->OpenTemplatePreview(2);
        // An opening cut short must not leave the page refusing new previews, as it does during a
        // fade.
        QVERIFY(p.manager->previewShown());
    }

    void links_data()
    {
        QTest::addColumn<QString>("base");
        QTest::addColumn<QStringList>("expected");
        // The first two come from the project page and the contact address, so the server base
        // changes only the last two.
        const QStringList expected{u"https://tovi.test/"_s, u"mailto:contact@tovi.test"_s,
                                   u"https://tovi.test/privacy"_s, u"https://tovi.test/terms"_s};
        QTest::newRow("base with slash") << u"https://tovi.test/"_s << expected;
        QTest::newRow("base without slash") << u"https://tovi.test"_s << expected;
        // Both closing slashes are folded into one and the path before them is kept: "/app//"
        // leads to "/app/privacy".
        QTest::newRow("base under a path")
            << u"https://tovi.test/app//"_s
            << QStringList{expected[0], expected[1], u"https://tovi.test/app/privacy"_s,
                           u"https://tovi.test/app/terms"_s};
    }
    void links()
    {
        QFETCH(QString, base);
        QFETCH(QStringList, expected);
        Page p({}, base);
        // The link double starts with the store's scheme unhandled, so this falls back to the
        // project page, and the refused address is not among the opened ones.
        p.manager->Evaluate();
        p.manager->ContactUs();
        p.manager->Policy();
        p.manager->Terms();
        QStringList opened;
        for (const QUrl& url : p.links.opened)
            opened.append(url.toString());
        QCOMPARE(opened, expected);

        // Where a store app takes it, the store page opens.
        p.links.unhandledSchemes.clear();
        p.manager->Evaluate();
        QCOMPARE(p.links.opened.back(), QUrl(u"market://details?id=ro.tovi.test"_s));
    }

    void settingsRowsLeadToTheirPages_data()
    {
        using PageId = startup::PagesManipulator::PageId;
        QTest::addColumn<PageId>("page");
        QTest::addColumn<QString>("shown");
        QTest::newRow("gestures") << PageId::Gestures << CommonVariables::SceneGestures;
        QTest::newRow("notifications") << PageId::Notifications << u"Notifications"_s;
        QTest::newRow("updates") << PageId::Updates << u"Updates"_s;
        QTest::newRow("request") << PageId::Request << u"Request"_s;
    }
    void settingsRowsLeadToTheirPages()
    {
        QFETCH(startup::PagesManipulator::PageId, page);
        QFETCH(QString, shown);
        Page p;
        p.manager->OpenPage(page);
        // A second for the change of pages to finish before the current page is asked for.
        p.run(1.0);
        QCOMPARE(p.pages.currentPageName(), shown);
        QVERIFY(p.pages.page(shown)->shown());
    }

    void socialAddresses_data()
    {
        QTest::addColumn<QUrl>("url");
        QTest::addColumn<QString>("expected");
        using settings::CreditsUIManager;
        QTest::newRow("facebook") << CreditsUIManager::FacebookUrl(u"tovi.citate"_s)
                                  << u"https://www.facebook.com/tovi.citate"_s;
        QTest::newRow("instagram")
            << CreditsUIManager::InstagramUrl(u"tovi"_s) << u"https://www.instagram.com/tovi"_s;
        QTest::newRow("youtube") << CreditsUIManager::YouTubeUrl(u"UC123"_s)
                                 << u"https://www.youtube.com/channel/UC123"_s;
        // The id must stay a single piece of the path: the slash is dropped, and ? and # are
        // escaped so they start no query or fragment.
        QTest::newRow("id with a path in it") << CreditsUIManager::FacebookUrl(u"../x?y#z"_s)
                                              << u"https://www.facebook.com/..x%3Fy%23z"_s;
        QTest::newRow("tumblr") << settings::RedirectUrls::TumblrUrl(u"tovi-citate"_s)
                                << u"https://tovi-citate.tumblr.com/"_s;
        // Here the name becomes part of the host, so one with a dot and a slash gives an empty
        // address instead of leading to another site.
        QTest::newRow("tumblr name that is no host")
            << settings::RedirectUrls::TumblrUrl(u"evil.com/x"_s) << QString();
    }
    void socialAddresses()
    {
        QFETCH(QUrl, url);
        QFETCH(QString, expected);
        // Compared fully encoded, so the escapes themselves are checked and not a form decoded for
        // reading.
        QCOMPARE(url.toString(QUrl::FullyEncoded), expected);
    }
};

QTEST_GUILESS_MAIN(TestSettingsManager)
#include "tst_settingsmanager.moc"
