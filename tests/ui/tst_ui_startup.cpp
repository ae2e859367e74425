// The app as a user meets it: the window, the start-up scenes and the home page, driven by
// clicks and keys, with every frame ticked on the hand clock.

#include "UiHarness.h"

#include "CommonVariables.h"
#include "startup/OnBoardingUIManager.h"
#include "startup/SplashscreenManager.h"

#include <QDir>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QtQml/QQmlExtensionPlugin>

// Drives the whole app through an AppSession that works on a temporary folder and in-memory
// preferences. Tests that need a later run first let another session reach the onboarding and end,
// then open a new session on the same folder and preferences. Each session is started and checked
// as loaded, and then time is moved on with Run, RunUntil or Step between the checks. A test that
// expects a given quote has to seed the draw before the home page comes up. Files are damaged or
// snapshotted only while no session is open on the folder.
Q_IMPORT_QML_PLUGIN(ToviPlugin)

using namespace Qt::StringLiterals;
using core::CommonVariables;
using platform::doubles::MemoryPreferences;
using ui::AppSession;

namespace {

// Spelled out here, while the other two scene names come from CommonVariables; it must equal what
// Scene() and ScenesShown() report for the first scene.
const QString Startup = u"Startup"_s;
const QString OnBoarding = CommonVariables::ScenesOnBoarding;
const QString Application = CommonVariables::ScenesApplication;
// Longer than a slide's cross-fade and the dots' growth.
constexpr double SlideSettle = startup::OnBoardingUIManager::FadeSeconds + 0.2;

// The quote on the page is the stored one, and the page shows the text and the author's line
// that the home page's controller makes of it.
bool showsQuote(AppSession& s, const QString& stored)
{
    home::GlobalManager* page = s.Home()->globalManager();
    QString withLineFeeds = stored;
    // Stored quotes mark line breaks with '@' and the controller holds line feeds, so a stored
    // "a@b" is compared as "a\nb".
    withLineFeeds.replace(u'@', u'\n');
    // A quote without an author passes with its author item hidden, but the item's text must still
    // equal the empty author.
    const bool authorShown = page->quoteAuthor().isEmpty() || s.Shown(u"quoteAuthor"_s);
    // Checks in two stages: the controller holds the stored quote, and the items on screen show
    // the body and author the controller split from it. The split itself is taken from the
    // controller, not worked out again here.
    return page->CurrentTovi() == withLineFeeds && s.Text(u"quoteText"_s) == page->quoteBody() &&
           s.Text(u"quoteAuthor"_s) == page->quoteAuthor() && s.Shown(u"quoteText"_s) &&
           authorShown;
}

QString longestBuiltInQuote()
{
    QString longest;
    for (const QString& quote : ui::BuiltInQuotes()) {
        // Length counts the '@' marks too. The strict comparison keeps the first of equally long
        // quotes, and an empty list would give an empty string.
        if (quote.size() > longest.size())
            longest = quote;
    }
    return longest;
}

// The home page on screen in full, the scene change's dark veil gone.
bool homeFullyShown(AppSession& s)
{
    QQuickItem* home = s.Item(u"Home"_s);
    // The item does not exist until its scene is built, so the null test must come before the
    // visibility and opacity calls. This lets RunUntil poll from any earlier scene.
    return s.Scene() == Application && home && home->isVisible() &&
           qFuzzyCompare(AppSession::Opacity(home), 1.0) && !s.Shown(u"sceneVeil"_s);
}

// In the onboarding: next, next, then the final button, each after the slide has settled.
bool walkOnboarding(AppSession& s)
{
    // Two steps lead from slide 0 to slide 2, where lastNextButton takes the place of nextButton.
    // Settling first keeps a click from landing in the middle of a cross-fade.
    for (const QString& button : {u"nextButton"_s, u"nextButton"_s, u"lastNextButton"_s}) {
        s.Run(SlideSettle);
        if (!s.Click(button)) {
            qWarning("%s could not be clicked", qPrintable(button));
            return false;
        }
    }
    return s.RunUntil([&] { return homeFullyShown(s); }, 3.0);
}

// A first run that stops in the onboarding, leaving the files and the preference a later
// run looks for.
bool leaveFirstRunBehind(const QString& folder, MemoryPreferences& preferences)
{
    // The session is local, so it is gone before the caller damages files or opens its own session
    // on the same folder.
    AppSession first(folder, preferences);
    first.Start();
    return first.Loaded() && first.RunUntilScene(OnBoarding);
}

bool startupDone(AppSession& s)
{
    // Without a splash object the answer is false, so this can be polled before one exists.
    return s.Root().splash() && s.Root().splash()->StartupDone();
}

QString describe(const QRectF& r)
{
    // Used in failure messages: a 405 by 720 window at the origin reads "(0, 0) 405 x 720".
    return u"(%1, %2) %3 x %4"_s.arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
}

#define VERIFY_INSIDE(inner, outer, what)                                                          \
    QVERIFY2(                                                                                      \
        (outer).adjusted(-0.5, -0.5, 0.5, 0.5).contains(inner),                                    \
        qPrintable(u"%1 at %2 is not inside %3"_s.arg(what, describe(inner), describe(outer))))

} // namespace

// Qt Test runs the private slots; a slot ending in _data supplies the rows for the slot of the
// same name. Every test makes its own folder and preferences, so none depends on what another left
// behind.
class TestUiStartup : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        ui::PrepareApplication();
        // Tests below take front() of this list, which needs at least one entry. A failure here
        // keeps the other tests from running.
        QVERIFY(!ui::BuiltInQuotes().isEmpty());
    }

    void firstRunWalksFromSplashThroughOnboardingToHome()
    {
        // The folder and preferences are declared before the session, so they are destroyed after
        // it and stay valid while it shuts down.
        QTemporaryDir folder;
        MemoryPreferences preferences;
        AppSession s(folder.path(), preferences);

        s.Start();
        QVERIFY(s.Loaded());
        QCOMPARE(s.Scene(), Startup);
        QVERIFY(s.Shown(u"splashScene"_s));
        // The splash plays out in full even though the data is ready at once.
        s.Run(startup::SplashscreenManager::SplashSeconds - 0.05);
        QCOMPARE(s.Scene(), Startup);
        // The scene may change only in a narrow span: not yet at 0.05 seconds before the splash's
        // full length, but within 0.6 seconds after that point.
        QVERIFY(s.RunUntilScene(OnBoarding, 0.6));
        QVERIFY(s.Shown(u"onBoardingScene"_s));
        // The old scene must be gone altogether, not just hidden.
        QVERIFY(!s.Item(u"splashScene"_s));
        QVERIFY(QFile::exists(folder.filePath(CommonVariables::QuotesListPathFile)));
        QVERIFY(preferences.values.contains(CommonVariables::PrefsFirstRun));

        const QString first = ui::BuiltInQuotes().front();
        // Must come before the walk, because the home page draws its quote as the walk ends.
        QVERIFY(s.SeedNextDraw(first));
        QVERIFY(walkOnboarding(s));

        QCOMPARE(s.Scene(), Application);
        // The full history is compared, so a scene that flashed up in between would fail even if
        // the final one is right.
        QCOMPARE(s.ScenesShown(), (QStringList{Startup, OnBoarding, Application}));
        QVERIFY(s.Shown(u"applicationScene"_s));
        QVERIFY(!s.Item(u"onBoardingScene"_s));
        QCOMPARE(s.Main()->pages()->currentPageName(), u"Home"_s);
        QVERIFY(!s.Home()->globalManager()->quoteAuthor().isEmpty());
        QVERIFY(showsQuote(s, first));
    }

    void laterRunGoesStraightHomeAndWritesNothing()
    {
        QTemporaryDir folder;
        MemoryPreferences preferences;
        {
            AppSession first(folder.path(), preferences);
            first.Start();
            QVERIFY(first.Loaded());
            QVERIFY(first.RunUntilScene(OnBoarding));
            QVERIFY(walkOnboarding(first));
            // Gives the first run a second on the home page, so that whatever it still saves by
            // then belongs to the state compared below.
            first.Run(1.0);
        }
        // Taken after the block has destroyed the first session, so anything written at shutdown
        // is included.
        const auto filesBefore = ui::FolderSnapshot(folder.path());
        const auto valuesBefore = preferences.values;
        // Counting writes catches a preference written again with the same value, which comparing
        // the values would miss.
        const int writesBefore = preferences.writes;
        QVERIFY(filesBefore.contains(CommonVariables::QuotesListPathFile));

        {
            AppSession later(folder.path(), preferences);
            later.Start();
            QVERIFY(later.Loaded());
            later.Run(startup::SplashscreenManager::SplashSeconds - 0.05);
            QCOMPARE(later.Scene(), Startup);
            QVERIFY(later.RunUntil([&] { return homeFullyShown(later); }, 1.0));
            QCOMPARE(later.ScenesShown(), (QStringList{Startup, Application}));
            const QString shown = later.Root().quoteState().CurrentTovi;
            // This draw is not seeded, so any built-in quote will do. The line feeds are turned
            // back into '@' on a copy, since replace changes the string it is called on.
            QVERIFY(ui::BuiltInQuotes().contains(QString(shown).replace(u'\n', u'@')));
            later.Run(2.0);
        }

        const auto filesAfter = ui::FolderSnapshot(folder.path());
        // The loop below visits only the files that were there before; comparing the names first
        // catches files added.
        QCOMPARE(filesAfter.keys(), filesBefore.keys());
        for (auto it = filesBefore.cbegin(); it != filesBefore.cend(); ++it)
            QVERIFY2(filesAfter.value(it.key()) == it.value(), qPrintable(it.key()));
        QCOMPARE(preferences.values, valuesBefore);
        QCOMPARE(preferences.writes, writesBefore);
    }

    // The app is started (what the start does not need may run) once its window has shown a
    // frame and the stored files are read, on a first run as on a later one; the screen is
    // asked to stay on from then on, not before.
    void appIsStartedOnceShownAndRead_data()
    {
        QTest::addColumn<bool>("laterRun");
        QTest::newRow("first run") << false;
        QTest::newRow("later run") << true;
    }
    void appIsStartedOnceShownAndRead()
    {
        QFETCH(bool, laterRun);
        QTemporaryDir folder;
        MemoryPreferences preferences;
        if (laterRun)
            QVERIFY(leaveFirstRunBehind(folder.path(), preferences));

        AppSession s(folder.path(), preferences);
        // Attached before Start so that a signal sent during it is counted as well.
        QSignalSpy started(&s.Root(), &app::AppRoot::startedChanged);
        s.Start();
        QVERIFY(s.Loaded());
        // Compares the two states instead of expecting false, so it holds whether or not Start has
        // already brought the app to started.
        QCOMPARE(s.ScreenAwake().keptOn, s.Root().started());
        QVERIFY(s.RunUntil([&] { return s.Root().started(); }, 1.0));
        QVERIFY(startupDone(s));
        QVERIFY(s.ScreenAwake().keptOn);
        QVERIFY(s.RunUntil([&] { return s.Root().windowShown(); }, 1.0));
        // Being started must not cut the splash short: the app is still on its first scene here.
        QCOMPARE(s.Scene(), Startup);
        QVERIFY(s.Shown(u"splashScene"_s));
        // Once, however long the run goes on.
        QVERIFY(s.RunUntilScene(laterRun ? Application : OnBoarding));
        QCOMPARE(started.size(), 1);
    }

    void damagedFileIsToldAboutOnScreen_data()
    {
        // laterRun decides whether a first run leaves files behind before the damage, and
        // nextScene is where the app must still arrive afterwards.
        QTest::addColumn<bool>("laterRun");
        QTest::addColumn<QString>("damaged");
        QTest::addColumn<QString>("nextScene");
        QTest::newRow("personal data, later run")
            << true << CommonVariables::PersonalDataPathFile << Application;
        QTest::newRow("personal data, first run")
            << false << CommonVariables::PersonalDataPathFile << OnBoarding;
        QTest::newRow("quotes list, later run")
            << true << CommonVariables::QuotesListPathFile << Application;
        // Loaded when the main scene is built, long after the splash.
        QTest::newRow("favorites, as the main scene loads")
            << true << CommonVariables::FavoriteListPathFile << Application;
        QTest::newRow("categories, as the main scene loads")
            << true << CommonVariables::CategoriesPathFile << Application;
    }
    void damagedFileIsToldAboutOnScreen()
    {
        QFETCH(bool, laterRun);
        QFETCH(QString, damaged);
        QFETCH(QString, nextScene);
        QTemporaryDir folder;
        MemoryPreferences preferences;
        if (laterRun)
            QVERIFY(leaveFirstRunBehind(folder.path(), preferences));
        // A stored file cut short, as a crash in the middle of an old-style save leaves it; a
        // file of junk where there was none.
        QFile file(folder.filePath(damaged));
        // ReadWrite creates the file if it is missing, which is what the first-run row relies on.
        QVERIFY(file.open(QIODevice::ReadWrite));
        const QByteArray whole = file.readAll();
        // Emptying the file also moves the position back from the end, where readAll left it, so
        // the write starts at byte 0.
        QVERIFY(file.resize(0));
        // A file of 101 bytes keeps its first 50. One that was missing or empty has nothing to
        // halve and gets junk instead.
        file.write(whole.isEmpty() ? QByteArray("not a stored record")
                                   : whole.left(whole.size() / 2));
        file.close();

        AppSession s(folder.path(), preferences);
        s.Start();
        QVERIFY(s.Loaded());
        // The limit must also cover the rows whose file is read only when the main scene loads.
        QVERIFY(s.RunUntil([&] { return s.Root().toast()->shown(); }, 4.0));
        s.Run(0.3); // the toast's fade-in
        QVERIFY(s.Shown(u"toast"_s));
        QCOMPARE(AppSession::Opacity(s.Item(u"toast"_s)), 1.0);
        // The toast names the file and where it was kept aside.
        const QStringList kept = QDir(folder.path()).entryList({damaged + u".damaged-*"});
        // Exactly one copy: the same damage must not be set aside twice.
        QCOMPARE(kept.size(), 1);
        QVERIFY(s.Text(u"toastText"_s).contains(u'(' + damaged + u") era deteriorat"));
        // The trailing space makes sure the toast gives the whole name, not just the start of a
        // longer one.
        QVERIFY(s.Text(u"toastText"_s).contains(u"deoparte ca " + kept.front() + u' '));
        VERIFY_INSIDE(s.SceneRect(u"toast"_s), s.WindowRect(), u"the toast"_s);
        VERIFY_INSIDE(s.SceneRect(u"toastText"_s), s.SceneRect(u"toast"_s), u"its text"_s);

        // The app carries on past the bad file.
        QVERIFY(s.RunUntilScene(nextScene));
    }

    void homeStaysOnBackKeyAndOnItsOwnNavButton()
    {
        QTemporaryDir folder;
        MemoryPreferences preferences;
        QVERIFY(leaveFirstRunBehind(folder.path(), preferences));
        AppSession s(folder.path(), preferences);
        s.Start();
        QVERIFY(s.Loaded());
        QVERIFY(s.RunUntil([&] { return homeFullyShown(s); }));
        // Shortcuts answer only in an active window, so the key press has to wait for that.
        QVERIFY(QTest::qWaitForWindowActive(s.Window()));
        const QString quote = s.Text(u"quoteText"_s);

        // The key must reach the scene's back shortcut, or staying home proves nothing.
        QObject* backShortcut =
            s.Item(u"applicationScene"_s)->findChild<QObject*>(u"backShortcut"_s);
        QVERIFY(backShortcut);
        // The shortcut is known only as a QObject, so its signal is named by string.
        QSignalSpy backPressed(backShortcut, SIGNAL(activated()));

        // Looks at each of 40 frames, so a brief switch away and back is caught too. A failed
        // check returns from the lambda only, but the test is still marked as failed.
        const auto staysHome = [&](const char* after) {
            for (int frame = 0; frame < 40; ++frame) {
                s.Step();
                QVERIFY2(homeFullyShown(s), after);
                QVERIFY2(!s.Main()->pages()->isSwitching(), after);
            }
            QCOMPARE(s.Main()->pages()->currentPageName(), u"Home"_s);
            QCOMPARE(s.Text(u"quoteText"_s), quote);
        };

        s.PressKey(Qt::Key_Escape);
        QCOMPARE(backPressed.count(), 1);
        staysHome("Escape");

        QVERIFY(s.Click(u"navHome"_s));
        staysHome("the Home button");
        // No frames are watched between this click and the key, so the second request comes before
        // the first has been followed through.
        QVERIFY(s.Click(u"navHome"_s));
        s.PressKey(Qt::Key_Escape);
        staysHome("the Home button and Escape together");
    }

    void onboardingButtonsFollowTheSlide_data()
    {
        QTest::addColumn<QString>("steps"); // n: next, b: back
        QTest::addColumn<int>("slide");
        QTest::newRow("first slide") << u""_s << 0;
        QTest::newRow("second slide") << u"n"_s << 1;
        QTest::newRow("last slide") << u"nn"_s << 2;
        // Goes 0, 1, 2 and back to 1, so lastNextButton must give way to nextButton again.
        QTest::newRow("back from the last slide") << u"nnb"_s << 1;
        QTest::newRow("back to the first slide") << u"nb"_s << 0;
    }
    void onboardingButtonsFollowTheSlide()
    {
        QFETCH(QString, steps);
        QFETCH(int, slide);
        QTemporaryDir folder;
        MemoryPreferences preferences;
        AppSession s(folder.path(), preferences);
        s.Start();
        QVERIFY(s.Loaded());
        QVERIFY(s.RunUntilScene(OnBoarding));
        s.Run(SlideSettle);
        for (QChar step : steps) {
            QVERIFY(s.Click(step == u'n' ? u"nextButton"_s : u"backButton"_s));
            s.Run(SlideSettle);
        }

        QCOMPARE(s.Shown(u"backButton"_s), slide > 0);
        QCOMPARE(s.Shown(u"nextButton"_s), slide < 2);
        QCOMPARE(s.Shown(u"lastNextButton"_s), slide == 2);
        for (int i = 0; i < 3; ++i) {
            const QString name = u"slide%1"_s.arg(i);
            QVERIFY2(s.Shown(name) == (i == slide), qPrintable(name));
        }
        // The current dot is the large one.
        const double currentDot = s.Item(u"dot%1"_s.arg(slide))->width();
        for (int i = 0; i < 3; ++i) {
            // Strictly smaller: dots of equal width would not tell the user which slide is
            // current.
            if (i != slide)
                QVERIFY(s.Item(u"dot%1"_s.arg(i))->width() < currentDot);
        }

        const QRectF window = s.WindowRect();
        // The forward button is a different item on the last slide, so the layout checks pick the
        // one on screen.
        const QRectF forward = s.SceneRect(slide == 2 ? u"lastNextButton"_s : u"nextButton"_s);
        VERIFY_INSIDE(forward, window, u"the forward button"_s);
        if (slide > 0) {
            const QRectF back = s.SceneRect(u"backButton"_s);
            VERIFY_INSIDE(back, window, u"the back button"_s);
            // Rectangles that only share an edge do not intersect, so the buttons may touch but
            // not overlap.
            QVERIFY2(!back.intersects(forward), qPrintable(describe(back) + describe(forward)));
        }
        // The dots sit above the buttons, not on them.
        const QRectF dots = s.SceneRect(u"dot0"_s).united(s.SceneRect(u"dot2"_s));
        // y grows downwards, so the bottom of the row of dots must not pass the button's top.
        QVERIFY(dots.bottom() <= forward.top());
    }

    void homeLayoutFitsAfterAResize_data()
    {
        QTest::addColumn<QSize>("from");
        QTest::addColumn<QSize>("to");
        QTest::addColumn<bool>("longest");
        const struct {
            QSize from, to;
        } sizes[] = {
            {{405, 720}, {320, 568}}, {{405, 720}, {720, 1280}}, {{720, 1280}, {405, 720}}};
        // Three size changes with two quotes each give six rows: one to a smaller window, one to a
        // larger and one back down to the usual size.
        for (const auto& size : sizes) {
            for (bool longest : {false, true}) {
                const QString name = u"%1x%2 to %3x%4, %5"_s.arg(size.from.width())
                                         .arg(size.from.height())
                                         .arg(size.to.width())
                                         .arg(size.to.height())
                                         .arg(longest ? u"longest quote"_s : u"first quote"_s);
                QTest::newRow(qPrintable(name)) << size.from << size.to << longest;
            }
        }
    }
    void homeLayoutFitsAfterAResize()
    {
        QFETCH(QSize, from);
        QFETCH(QSize, to);
        QFETCH(bool, longest);
        QTemporaryDir folder;
        MemoryPreferences preferences;
        QVERIFY(leaveFirstRunBehind(folder.path(), preferences));
        AppSession s(folder.path(), preferences, from);
        s.Start();
        QVERIFY(s.Loaded());
        // The seeding has to fall between the end of start-up and the home page's draw; once the
        // home page is up, its quote is already chosen.
        QVERIFY(s.RunUntil([&] { return startupDone(s); }));
        const QString stored = longest ? longestBuiltInQuote() : ui::BuiltInQuotes().front();
        QVERIFY(s.SeedNextDraw(stored));
        QVERIFY(s.RunUntil([&] { return homeFullyShown(s); }));
        QVERIFY(showsQuote(s, stored));

        s.Resize(to);
        s.Run(0.1);
        QCOMPARE(s.Window()->size(), to);
        // The scale is the width over 1080: 320 gives about 0.296 and 720 about 0.667. Both sides
        // become float so that they are compared with float's tolerance.
        QCOMPARE(float(s.Root().screenRatio()), float(to.width() / 1080.0));

        const QRectF window = s.WindowRect();
        QQuickItem* quote = s.Item(u"quoteText"_s);
        const QRectF quoteRect = AppSession::SceneRect(quote);
        const QRectF author = s.SceneRect(u"quoteAuthor"_s);
        const QRectF area = s.SceneRect(u"quoteArea"_s);
        const QRectF nav = s.SceneRect(u"navHome"_s);
        VERIFY_INSIDE(quoteRect, window, u"the quote"_s);
        VERIFY_INSIDE(quoteRect, area, u"the quote"_s);
        VERIFY_INSIDE(author, area, u"the author"_s);
        VERIFY_INSIDE(nav, window, u"the Home button"_s);
        QVERIFY(quoteRect.height() > 0);
        // The words themselves fit the quote's box, shrunk if need be, and the author line
        // starts below the last of them.
        const double contentWidth = quote->property("contentWidth").toDouble();
        const double contentHeight = quote->property("contentHeight").toDouble();
        // The painted text can be larger than its item, so the item lying inside the area does not
        // prove that the words do.
        QVERIFY2(contentWidth <= quoteRect.width() + 0.5,
                 qPrintable(QString::number(contentWidth)));
        QVERIFY2(contentHeight <= quoteRect.height() + 0.5,
                 qPrintable(QString::number(contentHeight)));
        // Counts on the text being centred vertically in its box: with the centre at 300 and 120
        // of content, the last line ends at 360.
        const double textBottom = quoteRect.center().y() + contentHeight / 2;
        QVERIFY2(author.top() >= textBottom,
                 qPrintable(u"author at %1, quote ends at %2"_s.arg(author.top()).arg(textBottom)));
        QVERIFY(area.bottom() <= nav.top());
    }
};

// Creates the application object before initTestCase runs. The moc file is included below because
// the Q_OBJECT class is defined in a source file, not a header.
QTEST_MAIN(TestUiStartup)
#include "tst_ui_startup.moc"
