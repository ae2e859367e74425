// The main scene as the app builds it: the page switcher, the scopes, and the connections
// between subsystems, driven on the hand clock with the platform's test doubles.

#include "../home/HomeFixture.h"
#include "app/MainScene.h"
#include "records/Quotes.h"
#include "search/QuotePrefab.h"

#include <QTest>

#include <optional>

using namespace Qt::StringLiterals;
using core::CommonVariables;

namespace {

// The server's two reads, answered at once: version 2 of a list of two quotes.
class ServerWithANewList : public platform::WebClient {
public:
    // The path alone picks the answer: one that ends in /api/version gets the version object, any
    // other gets the two-quote list. The host and the second argument play no part. Number 2 lies
    // above the 1 that Scene stores with its own list, which makes this list the newer one.
    std::unique_ptr<platform::WebReply> Get(const QUrl& url, qint64) override
    {
        asked.append(url.path());
        if (url.path().endsWith(u"/api/version"_s))
            return answer(R"({"id":1,"number":2,"last_update":"2026-12-01"})");
        return answer(R"([{"id":1,"quote":"Cinci","favorites":0},)"
                      R"({"id":2,"quote":"Șase","favorites":0}])");
    }
    // A posted form is logged and answered like a read of the same path; its body is ignored.
    std::unique_ptr<platform::WebReply> PostForm(const QUrl& url, const QByteArray&) override
    {
        return Get(url, 0);
    }
    // Paths in the order they were requested, reads and posted forms alike, so a test can check
    // both which requests came and their sequence.
    QStringList asked;

private:
    class Answer : public platform::WebReply {
    public:
        // The reply finishes inside its own constructor, so it is already complete when the caller
        // first holds it and no event loop has to run for it.
        explicit Answer(const char* body) { Finish({false, {}, 200, QByteArray(body), {}}); }
    };
    static std::unique_ptr<platform::WebReply> answer(const char* body)
    {
        return std::make_unique<Answer>(body);
    }
};

// A later run's main scene over a data folder of its own, its stored double-tap switch as
// given. Without a notification service the scheduler and the update check stay quiet;
// `webToUse` stands for the server.
struct Scene : HomeFixture {
    // The members are built in the order they are declared below, after the HomeFixture base, so
    // the notifier can already be given the base's clock and settings. The body then prepares the
    // stored state and builds the scene last.
    explicit Scene(bool doubleTap, platform::Notifications* service = nullptr,
                   platform::WebClient* webToUse = nullptr)
        : HomeFixture(3)
        , notifier({.manager = service,
                    .quotes = cache,
                    .settings = quotes.PersonalData.Notifications,
                    .clock = clock,
                    .random = random})
    {
        const QStringList list{u"Unu"_s, u"Doi"_s, u"Trei"_s, u"Patru"_s};
        // Written before the scene exists, so that it starts over a folder that already holds a
        // list. Its number is 1, lower than the 2 that ServerWithANewList reports.
        files.Write(CommonVariables::QuotesListPathFile,
                    core::Quotes{list, 1, core::DateTime::Now()});
        fileManager.SetUpCategories();
        quotes.UnseenQuotes = list;
        // Set ahead of the scene, which therefore finds the switch as a stored setting and not as
        // a change made while it runs.
        quotes.PersonalData.Gestures.DoubleTap = doubleTap;
        // Designated initializers must keep the order in which Services declares its fields, so a
        // new service goes in at its declared place.
        scene.emplace(app::MainScene::Services{.quotes = quotes,
                                               .favorites = favoritesState,
                                               .fileManager = fileManager,
                                               .singletons = singletons,
                                               .clipboard = clipboard,
                                               .toast = toast,
                                               .share = desktopShare,
                                               .gallery = gallery,
                                               .notifications = notifier,
                                               .speech = speech,
                                               .clock = clock,
                                               .random = random,
                                               .audioManager = audio,
                                               .audioFilePicker = audioFilePicker,
                                               .links = links,
                                               .web = webToUse ? *webToUse : web,
                                               .connectivity = online,
                                               .server = server,
                                               .quoteOfTheDay = quoteOfTheDay});
    }

    // Press and release at one point with no clock time between them. The caller advances the
    // clock between two taps, and that gap decides whether they make a double tap.
    void tap()
    {
        scene->home()->gestures()->PointerDown(540.0, 800.0);
        scene->home()->gestures()->PointerUp();
    }
    home::HomeButtonsActions& footer() { return *scene->home()->footer(); }

    engine::Singletons singletons;
    notifications::NotificationsManager notifier;
    // Declared ahead of the audio manager, whose initializer takes it.
    platform::doubles::FakeAudioPlayer player;
    settings::AudioManager audio{player, clock, {}};
    platform::doubles::ScriptedAudioFilePicker audioFilePicker;
    platform::doubles::RecordingLinkOpener links;
    platform::doubles::UnreachableWeb web;
    platform::doubles::SwitchableConnectivity online;
    app::QuoteOfTheDay quoteOfTheDay{files.DataFolder(), random};
    const client::ServerAddress server{CommonVariables::SecuredDefaultWebsite};
    // Shares the clipboard and toast that the scene is given too. The callback answers false for
    // every link and opens nothing, so no test leaves the process.
    platform::DesktopShare desktopShare{clipboard, toast, [](const QUrl&) { return false; }};
    // Optional, so that it can be built in the constructor body after the files are written.
    // Declared last, so it is destroyed first, while the services handed to it are still alive.
    std::optional<app::MainScene> scene;
};

} // namespace

// Every test builds its own Scene, so none depends on what another left behind. Time moves when a
// test calls advance, which makes delays exact. A slot whose name ends in _data supplies the rows
// for the slot of the same name, which Qt Test runs once per row.
class TestMainScene : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void opensOnTheHomePageWithAQuote()
    {
        Scene s(false);
        QCOMPARE(s.scene->pages()->currentPageName(), CommonVariables::HomepageObjectName);
        // Compares pointers: the home scope and the switcher must hold the very same page object,
        // or showing one would not show the other.
        QCOMPARE(s.scene->home()->page(),
                 s.scene->pages()->page(CommonVariables::HomepageObjectName));
        QVERIFY(s.scene->home()->page()->shown());
        QVERIFY(s.scene->home()->globalManager()->hasQuote());
        QCOMPARE(s.singletons.registered<startup::PagesManipulator>(), s.scene->pages());
    }

    void doubleTapMakesAPictureWhenSwitchedOn_data()
    {
        QTest::addColumn<bool>("doubleTap");
        QTest::newRow("switched on") << true;
        QTest::newRow("switched off") << false;
    }
    // The column is both the setting and the expected result: two taps 0.1 seconds apart show the
    // picture page with the switch on and leave it hidden with it off. Opacity must be 1.0 in both
    // rows.
    void doubleTapMakesAPictureWhenSwitchedOn()
    {
        QFETCH(bool, doubleTap);
        Scene s(doubleTap);
        engine::Page* picturePage = s.scene->home()->picturePage();
        s.tap();
        s.advance(0.1);
        s.tap();
        s.advance(1.0);
        QCOMPARE(picturePage->shown(), doubleTap);
        QCOMPARE(picturePage->opacity(), 1.0);
    }

    // What lies on top goes first: the share sheet, then the picture page, then the page.
    void backKeyClosesWhatLiesOnTop_data()
    {
        // The first three columns set up what is open, the last three say what must remain after a
        // single press. With the sheet over the picture page, for example, the sheet goes and the
        // picture page stays.
        QTest::addColumn<bool>("shareOpen");
        QTest::addColumn<bool>("pictureOpen");
        QTest::addColumn<QString>("page");
        QTest::addColumn<bool>("shareAfter");
        QTest::addColumn<bool>("pictureAfter");
        QTest::addColumn<QString>("pageAfter");
        const QString home = CommonVariables::HomepageObjectName;
        const QString other = settings::SettingsScope::SettingsPageName;
        QTest::newRow("share sheet") << true << false << home << false << false << home;
        QTest::newRow("picture page") << false << true << home << false << false << home;
        QTest::newRow("share sheet over the picture page")
            << true << true << home << false << true << home;
        QTest::newRow("another page") << false << false << other << false << false << home;
        QTest::newRow("share sheet over another page")
            << true << false << other << false << false << other;
        QTest::newRow("home page") << false << false << home << false << false << home;
    }
    void backKeyClosesWhatLiesOnTop()
    {
        QFETCH(bool, shareOpen);
        QFETCH(bool, pictureOpen);
        QFETCH(QString, page);
        QFETCH(bool, shareAfter);
        QFETCH(bool, pictureAfter);
        QFETCH(QString, pageAfter);
        Scene s(false);
        s.scene->pages()->SwitchPageTo(page);
        // The picture page is opened first and given its second, then the share sheet, so the
        // sheet is the later of the two when both are open.
        if (pictureOpen)
            s.footer().ScreenAction();
        s.advance(1.0);
        if (shareOpen)
            s.desktopShare.ShareText(u"Unu"_s);

        s.scene->BackKeyPressed();
        s.advance(1.0);
        QCOMPARE(s.desktopShare.open(), shareAfter);
        QCOMPARE(s.scene->home()->picturePage()->shown(), pictureAfter);
        QCOMPARE(s.scene->pages()->currentPageName(), pageAfter);
    }

    // Search, the favorites page and a tapped notification only say which quote was chosen;
    // the scene opens it on the home page.
    void aQuoteChosenElsewhereOpensAtHome_data()
    {
        QTest::addColumn<QString>("from");
        QTest::newRow("a search result") << u"Search"_s;
        QTest::newRow("a favorite") << u"Favorites"_s;
        QTest::newRow("a notification") << u"Home"_s;
    }
    void aQuoteChosenElsewhereOpensAtHome()
    {
        QFETCH(QString, from);
        Scene s(false);
        // Makes sure the final check proves something: had the home page started on this quote,
        // the test would pass without anything being opened.
        QVERIFY(s.scene->home()->globalManager()->CurrentTovi() != u"Patru"_s);
        s.scene->pages()->SwitchPageTo(from);
        s.advance(0.5);
        if (from == u"Search"_s) {
            search::SearchQuoteManager* page = s.scene->search()->search();
            page->searchAdapter()->setViewInitialized(true);
            // Typed in lower case while the stored quote is "Patru", so the search has to ignore
            // case to find it.
            page->setSearchInput(u"patru"_s);
            page->BeginSearch();
            s.advance(0.1);
            QCOMPARE(page->searchedQuotes(), QStringList{u"Patru"_s});
            // The row the list view makes for the result.
            search::QuotePrefab row;
            row.setAdapter(page->searchAdapter());
            // Taking the front is sound here because a failed QCOMPARE above returns from the
            // test, so the result list has exactly one entry.
            row.setQuoteName(page->searchedQuotes().front());
            row.AssignQuote();
        } else if (from == u"Favorites"_s) {
            favorites::FavoritesLogicHandler* favorites = s.scene->favorites()->logic();
            QVERIFY(favorites->TryFavorite(u"Patru"_s, CommonVariables::DefaultCategory));
            // The list views are in place; then the page is opened afresh.
            favorites->favoritesCategoryAdapter()->setViewInitialized(true);
            favorites->favoritesQuotesAdapter()->setViewInitialized(true);
            favorites->InitializeFavoritesPage();
            s.advance(0.1);
            // Row 0 has to be "Patru", the quote added above, since the check at the end expects
            // it on the home page.
            favorites->favoritesQuotesAdapter()->AssignQuote(0);
        } else {
            Q_EMIT s.notifier.quoteNotificationTapped(u"Patru"_s);
        }
        s.advance(0.5);
        QCOMPARE(s.scene->home()->globalManager()->CurrentTovi(), u"Patru"_s);
        QCOMPARE(s.scene->pages()->currentPageName(), CommonVariables::HomepageObjectName);
    }

    // The update check announces a new list through the same service the scheduler plans
    // with: the scene hands the one service to both.
    void aNewListIsAnnouncedThroughTheSchedulersService()
    {
        // The service and the server are declared before the scene, so they outlive it; the scene
        // keeps using them until it is destroyed.
        platform::doubles::RecordingNotifications service;
        ServerWithANewList newList;
        Scene s(false, &service, &newList);
        s.quotes.PersonalData.Notifications.NewQuotesNotification = true;
        s.online.connected = true;
        s.advance(client::VersionManager::FirstCheckSeconds + 0.5);
        // The list is stored on a worker thread; the frames go on until it is taken.
        QVERIFY(QTest::qWaitFor(
            [&] {
                // Each poll moves the hand clock one step, while qWaitFor handles events in real
                // time between polls. Both are needed, as the worker thread does not follow the
                // hand clock. The limit is ten real seconds.
                s.advance(0.1);
                return !service.shown.isEmpty();
            },
            10'000));
        // The exact list also rules out repeats: the version is asked for once, and the quotes
        // once after it.
        QCOMPARE(newList.asked, (QStringList{u"/api/version"_s, u"/api/quotes"_s}));
        QCOMPARE(service.shown.size(), 1);
        QCOMPARE(service.shown.front().Channel, client::VersionManager::ChannelQuotesUpdate);
    }

    void returningHomeFindsTheBarCollapsed()
    {
        Scene s(false);
        s.footer().ToggleExtended();
        s.advance(1.0);
        QVERIFY(s.footer().extended());

        // The switcher leaves the home page and comes back to it.
        engine::Page* home = s.scene->pages()->page(CommonVariables::HomepageObjectName);
        // Hiding the page must leave the bar extended; the collapse belongs to the page being
        // shown again, which is why the state is checked in between.
        home->SetShown(false);
        s.advance(0.5);
        QVERIFY(s.footer().extended());
        home->SetShown(true);
        s.advance(1.0);
        QVERIFY(!s.footer().extended());
        QCOMPARE(s.footer().generateOffset(), 0.0);
    }
};

// Supplies the main function that runs the slots above. The moc output is included below because a
// Q_OBJECT class defined in a source file needs it compiled in the same unit.
QTEST_MAIN(TestMainScene)
#include "tst_mainscene.moc"
