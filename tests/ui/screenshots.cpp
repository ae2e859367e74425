// Renders every scene and page of the app to PNG files, for looking at the layouts without
// clicking through the app: tovi_screenshots OUT_DIR [--size WxH]...
// Every frame is ticked on the hand clock, so each picture shows the same moment every run.

#include "LaterRun.h"
#include "UiHarness.h"

#include "CommonVariables.h"
#include "StoredFiles.h"
#include "records/Categories.h"
#include "records/FavoritesList.h"
#include "records/OwnQuotes.h"
#include "records/PersonalData.h"
#include "records/Quotes.h"
#include "startup/OnBoardingUIManager.h"
#include "startup/SplashscreenManager.h"

#include <QCommandLineParser>
#include <QTemporaryDir>
#include <QtQml/QQmlExtensionPlugin>

#include <algorithm>
#include <cstdio>

// Drives the app through scripted runs at one or more window sizes and saves a picture at chosen
// moments. For each size, main builds a Shooter and calls its scene methods in turn; each makes
// its own temporary data folder and preferences, prepares the files that the scene needs, starts
// an AppSession on them, then alternates clicks, stretches of hand-clock time and shots. Most
// scenes first need a completed first run, or the splash would lead to onboarding instead of the
// main scene. A failure ends or thins out its scene but not the program: the worst status seen
// becomes the exit code.
Q_IMPORT_QML_PLUGIN(ToviPlugin)

using namespace Qt::StringLiterals;
using core::CommonVariables;
using platform::doubles::MemoryPreferences;
using ui::AppSession;

namespace {

// Longer than the fade itself, so a slide is shot 0.2 seconds after its fade has finished, not in
// the middle of it.
constexpr double SlideSettle = startup::OnBoardingUIManager::FadeSeconds + 0.2;

// Ordered by severity, because statuses are merged with std::max: a shot that rendered nothing (2)
// outranks a failed check or write (1), which outranks success (0). The worst value is also the
// process's exit code, so renumbering changes both the merging and what a calling script sees.
enum Exit { Ok = 0, Failed = 1, NothingRendered = 2 };

// Takes the pictures for one window size. The scene methods share only the output folder, the size
// and the status, since each starts from a fresh data folder; a new scene can therefore be added
// without regard to what the others left behind.
class Shooter {
public:
    Shooter(QDir out, QSize size) : m_out(std::move(out)), m_size(size) {}

    // Read by main after the scenes have run. It only ever gets worse, so a later good shot does
    // not hide an earlier failure.
    Exit status = Ok;

    // Grabs the window as it stands, without ticking the clock, so callers must first run the time
    // their animations need. The size goes into the file name: "3-home" at 405x720 becomes
    // 405x720-3-home.png. Written paths go to stdout and errors to stderr, which keeps the list of
    // pictures usable by a script.
    void Shoot(AppSession& s, const QString& name)
    {
        const QImage image = s.Grab();
        const QString file =
            m_out.filePath(u"%1x%2-%3.png"_s.arg(m_size.width()).arg(m_size.height()).arg(name));
        if (image.isNull() || image.size().isEmpty()) {
            std::fprintf(stderr, "nothing was rendered for %s\n", qPrintable(file));
            // Assigned without std::max because this is already the highest value.
            status = NothingRendered;
            return;
        }
        // QImage picks the PNG format from the file name's suffix, so the ".png" in the pattern
        // above matters.
        if (!image.save(file)) {
            std::fprintf(stderr, "cannot write %s\n", qPrintable(file));
            status = std::max(status, Failed);
            return;
        }
        std::printf("%s\n", qPrintable(file));
    }
    // Hands `ok` back so that a caller can report and bail out in one condition. The std::max
    // keeps an earlier NothingRendered (2) from being lowered to Failed (1).
    bool Check(bool ok, const char* what)
    {
        if (!ok) {
            std::fprintf(stderr, "%dx%d: %s\n", m_size.width(), m_size.height(), what);
            status = std::max(status, Failed);
        }
        return ok;
    }

    // A first run: the splash halfway and at its end, each onboarding slide, then the home
    // page.
    void FirstRun()
    {
        // Declared before the session, here and in the other scenes, so that it is destroyed after
        // it: the folder is deleted only once the app using it is gone.
        QTemporaryDir folder;
        MemoryPreferences preferences;
        AppSession s(folder.path(), preferences, m_size);
        s.Start();
        if (!Check(s.Loaded(), "Main.qml did not load"))
            return;
        // The two runs add up to the splash's full length less two frames, so the second shot
        // still falls inside the splash.
        s.Run(startup::SplashscreenManager::SplashSeconds / 2);
        Shoot(s, u"1-splash"_s);
        // The splash's last frame, before the scene change darkens it.
        s.Run(startup::SplashscreenManager::SplashSeconds / 2 - 2 * ui::Frame);
        Shoot(s, u"1-splash-end"_s);
        if (!Check(s.RunUntilScene(CommonVariables::ScenesOnBoarding), "no onboarding"))
            return;
        // Slides 0 and 1 are left through "nextButton"; slide 2 has a different control,
        // "lastNextButton", which is clicked after the loop.
        for (int slide = 0; slide < 3; ++slide) {
            s.Run(SlideSettle);
            Shoot(s, u"2-onboarding-%1"_s.arg(slide));
            if (slide < 2 && !Check(s.Click(u"nextButton"_s), "no next button"))
                return;
        }
        // Seeded before the click that leads to the main scene, so that the quote drawn for the
        // home page is the same one each run.
        s.SeedNextDraw(ui::BuiltInQuotes().front());
        if (!Check(s.Click(u"lastNextButton"_s), "no final button") ||
            !Check(s.RunUntilScene(CommonVariables::ScenesApplication), "no main scene"))
            return;
        s.Run(0.5);
        Shoot(s, u"3-home"_s);
    }

    // A later run: the home page with the longest built-in quote, which the page has to
    // shrink to fit.
    void LongestQuote()
    {
        QTemporaryDir folder;
        MemoryPreferences preferences;
        // Uses up the onboarding in a throwaway session; the session below then opens the same
        // folder and preferences as a later run.
        if (!Check(leaveFirstRunBehind(folder.path(), preferences), "no first run"))
            return;
        AppSession s(folder.path(), preferences, m_size);
        s.Start();
        if (!Check(s.Loaded(), "Main.qml did not load"))
            return;
        // Waits for the startup work to end before seeding, so that the seed is set after it and
        // before the main scene comes up. The pointer is tested first because the root may have no
        // splash at that moment.
        s.RunUntil([&] { return s.Root().splash() && s.Root().splash()->StartupDone(); });
        QString longest;
        // The strict comparison keeps the first of several quotes of equal length. The length is
        // counted in UTF-16 units, not in drawn width.
        for (const QString& quote : ui::BuiltInQuotes()) {
            if (quote.size() > longest.size())
                longest = quote;
        }
        s.SeedNextDraw(longest);
        if (!Check(s.RunUntilScene(CommonVariables::ScenesApplication), "no main scene"))
            return;
        s.Run(0.5);
        Shoot(s, u"4-home-longest-quote"_s);
    }

    // The keyboard on the home page: a button with the keyboard's focus, then the help
    // overlay listing the keys.
    void Keyboard()
    {
        QTemporaryDir folder;
        MemoryPreferences preferences;
        if (!Check(ui::prepareLaterRun(folder.path(), preferences, {}), "no first run"))
            return;
        AppSession s(folder.path(), preferences, m_size);
        if (!Check(ui::openHome(s), "no home page"))
            return;
        s.Run(0.5);
        // The focus is moved with real key presses, so which button the picture shows depends on
        // the page's tab order: adding a focusable control early in it changes the shot.
        for (int i = 0; i < 3; ++i)
            s.PressKey(Qt::Key_Tab);
        settle(s);
        Shoot(s, u"20-keyboard-focus"_s);
        s.PressKey(Qt::Key_F1);
        settle(s);
        Shoot(s, u"20-keyboard-help"_s);
    }

    // A later run that finds its personal data damaged: the toast over the splash.
    void DamagedFileToast()
    {
        QTemporaryDir folder;
        MemoryPreferences preferences;
        if (!Check(leaveFirstRunBehind(folder.path(), preferences), "no first run"))
            return;
        QFile file(folder.filePath(CommonVariables::PersonalDataPathFile));
        // Truncating removes the old contents, so the file holds nothing but the text below, which
        // is no valid record.
        if (!Check(file.open(QIODevice::WriteOnly | QIODevice::Truncate), "cannot damage"))
            return;
        file.write("not a record");
        // Closing flushes the text to disk; the session has to find it there when it starts.
        file.close();
        AppSession s(folder.path(), preferences, m_size);
        s.Start();
        if (!Check(s.Loaded(), "Main.qml did not load"))
            return;
        // One second is the limit for the toast to appear. It is then given 0.3 seconds more
        // before the shot.
        if (!Check(s.RunUntil([&] { return s.Root().toast()->shown(); }, 1.0), "no toast"))
            return;
        s.Run(0.3);
        Shoot(s, u"5-toast"_s);
    }

    // The settings page at its top and its end, with a file of the user's as the music; the
    // dialog that removes it, a template in full screen, and the gesture settings.
    void SettingsPages()
    {
        QTemporaryDir folder;
        MemoryPreferences preferences;
        if (!Check(leaveFirstRunBehind(folder.path(), preferences), "no first run"))
            return;
        QFile own(folder.filePath(u"Liniște de seară.mp3"_s));
        if (!Check(own.open(QIODevice::WriteOnly), "cannot write the music file"))
            return;
        // These three bytes only make the file exist with some content; it holds no music. The
        // name's diacritics and spaces show up on the page as a user's own file name would.
        own.write("ID3");
        own.close();
        core::PersonalData personal;
        personal.Music.MusicIndex = 0;
        personal.Music.CustomMusicLocation = own.fileName();
        personal.Gestures.SlideTap = true;
        // Written before the session is constructed, so that the settings are in place when the
        // app starts.
        core::StoredFiles(folder.path()).Write(CommonVariables::PersonalDataPathFile, personal);

        AppSession s(folder.path(), preferences, m_size);
        if (!openSettings(s))
            return;
        Shoot(s, u"6-settings"_s);
        // The scroll view is kept to take the page back to its top, where the next control is
        // looked for.
        QQuickItem* scroll = scrollSettingsToEnd(s);
        Shoot(s, u"6-settings-end"_s);
        scroll->setProperty("contentY", 0.0);
        s.Run(0.2);
        // Renders a frame at the new scroll position, so that the click that follows meets the
        // page as it is now laid out. The grabbed image itself is not needed. The same is done
        // after each dialog below is closed.
        s.Window()->grabWindow();
        if (!clickAndShoot(s, u"removeMusic"_s, 0.6, u"6-settings-remove-music"_s,
                           "no remove control"))
            return;
        s.Click(u"cancelRemoveMusic"_s);
        s.Run(0.5);
        s.Window()->grabWindow();
        if (!clickAndShoot(s, u"settingsTemplate2"_s, 1.2, u"6-settings-template-preview"_s,
                           "no template thumbnail"))
            return;
        // The preview is closed and given 0.7 seconds to go, since it would otherwise lie over the
        // gestures row.
        s.Click(u"closeTemplatePreview"_s);
        s.Run(0.7);
        s.Window()->grabWindow();
        if (!clickAndShoot(s, u"openGestures"_s, 1.0, u"7-gestures"_s, "no gestures row"))
            return;
    }

    // The notification settings with random quotes on, opened from the settings page, then
    // its time dialog, then the choice of where the quotes come from: the favorites, of which
    // there are none yet.
    void NotificationSettings()
    {
        QTemporaryDir folder;
        MemoryPreferences preferences;
        if (!Check(leaveFirstRunBehind(folder.path(), preferences), "no first run"))
            return;
        core::PersonalData personal;
        personal.Notifications.ScheduledNotification = true;
        personal.Notifications.QuotesPerDay = 3;
        personal.Notifications.Days = {core::WeekendDays::Monday, core::WeekendDays::Thursday,
                                       core::WeekendDays::Saturday};
        if (!Check(core::StoredFiles(folder.path())
                       .Write(CommonVariables::PersonalDataPathFile, personal),
                   "cannot write the settings"))
            return;
        AppSession s(folder.path(), preferences, m_size);
        if (!openSettings(s))
            return;
        scrollSettingsTo(s, u"openNotifications"_s);
        if (!clickAndShoot(s, u"openNotifications"_s, 1.0, u"20-notifications"_s,
                           "no notifications row"))
            return;
        if (!clickAndShoot(s, u"fromDate"_s, 1.3, u"20-notifications-time"_s,
                           "no start time button"))
            return;
        // The time dialog has to be gone before the page beneath it is scrolled and clicked.
        s.Click(u"closeChangeTime"_s);
        s.Run(0.7);
        // Scrolls to the content's height less the view's: 1000 high in a view of 640 gives 360. A
        // page shorter than its view would give a negative offset, so that becomes 0. The second
        // settle draws the page at its new position.
        const auto toTheEnd = [&s] {
            settle(s); // lays the page out, so that its height is known
            if (QQuickItem* scroll = s.Item(u"notificationsScroll"_s))
                scroll->setProperty(
                    "contentY",
                    std::max(0.0, scroll->property("contentHeight").toDouble() - scroll->height()));
            settle(s);
        };
        // The source choice is far down the page, so it is brought into view before it is clicked.
        toTheEnd();
        if (!Check(s.Click(u"sourceFavorites"_s), "no choice of the quotes' source"))
            return;
        s.Run(0.5);
        // The notice under the choice makes the page longer.
        toTheEnd();
        Shoot(s, u"20-notifications-source"_s);
    }

    // The updates page and the submission form with its error rows, opened from the settings
    // page, then the form's result page.
    void ServerPages()
    {
        QTemporaryDir folder;
        MemoryPreferences preferences;
        if (!Check(leaveFirstRunBehind(folder.path(), preferences), "no first run"))
            return;
        AppSession s(folder.path(), preferences, m_size);
        if (!openSettings(s))
            return;
        scrollSettingsTo(s, u"openUpdates"_s);
        if (!clickAndShoot(s, u"openUpdates"_s, 1.0, u"21-updates"_s, "no updates row"))
            return;
        if (!clickAndShoot(s, u"checkForUpdatesBtn"_s, 0.5, u"21-updates-checked"_s,
                           "no check button"))
            return;
        // Switches the page through the page manager, not by a click, so no control leading to the
        // form has to be on screen.
        s.Main()->pages()->SwitchPageTo(u"Request"_s);
        s.Run(1.0);
        settle(s);
        Shoot(s, u"22-request"_s);
        client::RequestsHandler* form = s.Main()->client()->requests();
        // The name is acceptable, while the address lacks a domain and the quote is a single short
        // word, so submitting leaves the form open with its error rows.
        form->setFullName(u"Ana Pop"_s);
        form->setEmail(u"ana@"_s);
        form->setQuote(u"Scurt"_s);
        form->SubmitForm();
        s.Run(0.5);
        settle(s);
        Shoot(s, u"22-request-errors"_s);
        // Only the two rejected fields are replaced; the name set earlier stays in the form, and
        // this submission goes on to the result page.
        form->setEmail(u"ana@pop.ro"_s);
        form->setQuote(u"Nu renunța la ce îți dorești cu adevărat."_s);
        form->SubmitForm();
        s.Run(1.0);
        settle(s);
        Shoot(s, u"23-request-result"_s);
    }

    // Starts the run and opens the settings tab.
    bool openSettings(AppSession& s)
    {
        // Needs a folder whose first run is over; otherwise the splash goes to onboarding and the
        // wait below ends in "no main scene". A false return has already been reported through
        // Check, so callers just leave.
        s.Start();
        if (!Check(s.Loaded(), "Main.qml did not load") ||
            !Check(s.RunUntilScene(CommonVariables::ScenesApplication), "no main scene"))
            return false;
        s.Run(1.0);
        if (!Check(s.Click(u"navSettings"_s), "no settings tab"))
            return false;
        s.Run(1.0);
        settle(s);
        return true;
    }

    // The settings page scrolled to its end; returns its scroll view.
    static QQuickItem* scrollSettingsToEnd(AppSession& s)
    {
        // The settings page must be open, because the scroll view is looked up by name in the live
        // window and used at once. The returned pointer is valid only as long as the session's
        // window.
        QQuickItem* scroll = s.Item(u"settingsScroll"_s);
        scroll->setProperty("contentY", std::max(0.0, scroll->property("contentHeight").toDouble() -
                                                          scroll->height()));
        s.Run(0.2);
        settle(s);
        return scroll;
    }

    // The settings page scrolled so that the row `row` sits in the middle of its view.
    static void scrollSettingsTo(AppSession& s, const QString& row)
    {
        QQuickItem* scroll = s.Item(u"settingsScroll"_s);
        QQuickItem* item = s.Item(row);
        // Positions are taken relative to the content item, which moves with the scrolling, so the
        // row's centre comes out the same wherever the page is scrolled now.
        const auto* content = scroll->property("contentItem").value<QQuickItem*>();
        const double centre = item->mapRectToItem(content, item->boundingRect()).center().y();
        // The last valid offset. With content 1400 high in a view of 600 it is 800: a row centred
        // at 900 gives 600, one centred at 1300 would give 1000 and is held at 800. The inner
        // std::max keeps the upper bound from falling below 0, which std::clamp does not allow.
        const double end = scroll->property("contentHeight").toDouble() - scroll->height();
        scroll->setProperty("contentY",
                            std::clamp(centre - scroll->height() / 2, 0.0, std::max(0.0, end)));
        s.Run(0.2);
        settle(s);
    }

    // Clicks `control`, lets `seconds` pass and shoots what it opened; false (said) when the
    // control is not on screen.
    bool clickAndShoot(AppSession& s, const QString& control, double seconds, const QString& shot,
                       const char* missing)
    {
        // `missing` is the message printed when the click fails; in that case no time passes and
        // no picture is taken.
        if (!Check(s.Click(control), missing))
            return false;
        s.Run(seconds);
        settle(s);
        Shoot(s, shot);
        return true;
    }

    // Shapes that have just come into view draw in the window's next frame.
    static void settle(AppSession& s)
    {
        // grabWindow renders a frame at once and its image is dropped; the rendering is what
        // counts. Events raised by it are then handled before the caller shoots or clicks.
        s.Window()->grabWindow();
        s.ProcessEvents();
    }

    // The action bar extended and with the category strip open, then the picture page.
    void ActionBar()
    {
        QTemporaryDir folder;
        MemoryPreferences preferences;
        // The categories are written only after the first run has succeeded, as the || stops at
        // the first failure. They give the category strip more than the default entry to show.
        if (!Check(leaveFirstRunBehind(folder.path(), preferences), "no first run") ||
            !Check(core::StoredFiles(folder.path())
                       .Write(CommonVariables::CategoriesPathFile,
                              core::Categories{{CommonVariables::DefaultCategory, u"Iubire"_s,
                                                u"Muncă"_s, u"Familie"_s}}),
                   "cannot write the categories"))
            return;
        AppSession s(folder.path(), preferences, m_size);
        s.Start();
        if (!Check(s.Loaded(), "Main.qml did not load"))
            return;
        s.SeedNextDraw(ui::BuiltInQuotes().front());
        if (!Check(s.RunUntilScene(CommonVariables::ScenesApplication), "no main scene"))
            return;
        s.Run(1.0);
        // A click, and a second for what it set off.
        const auto press = [&](const QString& name) {
            const bool clicked = Check(s.Click(name), "a control to click is not on screen");
            s.Run(1.0);
            return clicked;
        };
        if (!press(u"extendButton"_s))
            return;
        Shoot(s, u"8-home-extended"_s);
        // Made wider with the bar extended: everything keeps its place at the new size.
        s.Resize(QSize(m_size.width() * 5 / 4, m_size.height()));
        s.Run(0.2);
        // The window is 5/4 as wide here, 506 for a size of 405 in integer arithmetic, but the
        // file name still carries the Shooter's own size.
        Shoot(s, u"8-home-extended-resized"_s);
        s.Resize(m_size);
        s.Run(0.2);
        // The size is restored first. The second press on "extendButton" undoes the first, so that
        // the category strip is shot without the extended bar; the heart is pressed only if that
        // click landed.
        if (!press(u"extendButton"_s) || !press(u"heartButton"_s))
            return;
        Shoot(s, u"9-home-categories"_s);
        // These two calls go straight to the footer, so they do not depend on which buttons are on
        // screen while the strip is open.
        s.Home()->footer()->ToggleExtended();
        s.Run(1.0);
        s.Home()->footer()->ScreenAction();
        s.Run(1.0);
        settle(s);
        Shoot(s, u"10-picture"_s);
    }

    // The favorites, category and search pages with real content: only "General", then ten
    // categories with a 32-character name of wide letters, a 1,000-character quote and 500
    // results of one search.
    void FavoritesAndSearch()
    {
        QTemporaryDir folder;
        MemoryPreferences preferences;
        if (!Check(leaveFirstRunBehind(folder.path(), preferences), "no first run"))
            return;
        // Positions in this list are used below: 0 to 3 are short generated quotes, 499 is the
        // 1,000-character one.
        const QStringList quotes = searchQuotes();
        core::StoredFiles files(folder.path());
        files.Write(CommonVariables::QuotesListPathFile, core::Quotes{quotes, 1, {}});
        files.Write(
            CommonVariables::FavoriteListPathFile,
            core::FavoritesList{{{quotes.at(0), u"General"_s},
                                 {quotes.at(1), u"General"_s},
                                 {QString(quotes.at(2)).replace(u'@', u'\n'), u"General"_s}}});
        files.Write(
            CommonVariables::OwnQuotesPathFile,
            core::OwnQuotes{{u"Fii tu însuți; toți ceilalți sunt deja luați.@— Oscar Wilde"_s,
                             u"Primul rând al meu@și al doilea, tot al meu."_s, quotes.at(1)}});
        {
            // The block ends this session before its files are rewritten below, so that two
            // sessions never work on the same folder at once.
            AppSession s(folder.path(), preferences, m_size);
            if (!openMainScene(s))
                return;
            s.Click(u"navFavorites"_s);
            s.Run(0.5);
            settle(s);
            Shoot(s, u"11-favorites-general-only"_s);
            s.Click(u"openCategories"_s);
            s.Run(0.5);
            settle(s);
            Shoot(s, u"12-categories-general-only"_s);
            s.Click(u"categoriesBack"_s);
            s.Run(0.5);
            // The result is not used: a missing control is still reported and marks the run as
            // failed, but the rest of the scene goes on.
            clickAndShoot(s, u"openOwnQuotes"_s, 0.5, u"12a-own-quotes"_s, "no own quotes button");
            clickAndShoot(s, u"addOwnQuote"_s, 0.3, u"12b-own-quote-editor"_s, "no add button");
            s.Click(u"cancelOwnQuote"_s);
            s.Run(0.3);
            // The button is looked up inside the first own quote's row, so the name
            // "deleteOwnQuote" need not be unique on the page.
            Check(s.Click(s.ItemIn(u"ownQuote0"_s, u"deleteOwnQuote"_s)), "no delete button");
            s.Run(0.3);
            settle(s);
            Shoot(s, u"12c-own-quote-delete"_s);
            // Cancelled, so the own quotes stay as they were for the second session, which reuses
            // this folder.
            s.Click(u"cancelOwnQuoteDelete"_s);
        }

        QStringList categories{u"General"_s,      WideName,      u"Muncă"_s,  u"Familie"_s,
                               u"Prietenie"_s,    u"Dragoste"_s, u"Școală"_s, u"Țară"_s,
                               u"Înțelepciune"_s, u"Râs"_s};
        files.Write(CommonVariables::CategoriesPathFile, core::Categories{categories});
        // Replaces the first part's favorites. Two now belong to the wide-named category, one of
        // them the 1,000-character quote, and none to "General".
        files.Write(CommonVariables::FavoriteListPathFile,
                    core::FavoritesList{{{quotes.at(0), WideName},
                                         {quotes.at(499), WideName},
                                         {quotes.at(3), u"Muncă"_s}}});
        AppSession s(folder.path(), preferences, m_size);
        if (!openMainScene(s))
            return;
        s.Click(u"navFavorites"_s);
        s.Run(0.5);
        s.Click(u"tab1"_s);
        s.Run(0.3);
        settle(s);
        Shoot(s, u"13-favorites-ten-categories"_s);
        s.Click(u"openCategories"_s);
        s.Run(0.5);
        settle(s);
        Shoot(s, u"14-categories-ten"_s);
        // The control's name holds the category's own name, so this must match the entry in the
        // list above letter for letter.
        s.Click(u"remove_Muncă"_s);
        s.Run(0.6);
        settle(s);
        Shoot(s, u"15-categories-confirm-removal"_s);
        // Cancelling keeps the ten categories and takes the dialog away before the search tab is
        // clicked.
        s.Click(u"cancelRemove"_s);
        s.Run(0.5);

        s.Click(u"navSearch"_s);
        s.Run(0.5);
        // The text is set on the search object directly, so the first shot shows it typed in with
        // no search run yet.
        s.Root().main()->search()->search()->setSearchInput(u"Țară"_s);
        settle(s);
        Shoot(s, u"16-search-start"_s);
        s.Click(u"searchButton"_s);
        s.Run(0.3);
        settle(s);
        Shoot(s, u"17-search-500-results"_s);
        // The heart is found inside the row "result1", which makes the picker open for that result
        // and not for another row's heart.
        s.Click(s.ItemIn(u"result1"_s, u"heart"_s));
        s.Run(1.0);
        settle(s);
        Shoot(s, u"18-search-picker-open"_s);
        s.Root().main()->search()->search()->SelectSearchInput();
        // Of the quotes written above only the 1,000-character one contains these words, in "O mie
        // de caractere", so it is the result on show. The capital letter means that the search has
        // to ignore case.
        s.Root().main()->search()->search()->setSearchInput(u"o mie"_s);
        s.Root().main()->search()->search()->BeginSearch();
        s.Run(0.3);
        settle(s);
        Shoot(s, u"19-search-long-quote"_s);
    }

private:
    // Four runs of eight wide letters, 32 characters in all, to put the layouts under strain. The
    // tests of the category pages use it both as a category and as the favorites' category, so the
    // two must stay equal.
    static inline const QString WideName = u"Mmmmmmmmwwwwwwwwmmmmmmmmwwwwwwww"_s;

    // 500 quotes that hold "țară" in some form, the last of them a 1,000-character one, and
    // one that does not.
    static QStringList searchQuotes()
    {
        // The starts differ in case, ending and diacritics on purpose: a search for "Țară" reaches
        // all of them only if it ignores case and diacritics, and the picture's 500 results depend
        // on that.
        const QStringList starts{u"Țara"_s, u"O țară"_s, u"ȚARA"_s, u"Tara"_s, u"Pentru țara"_s};
        const QStringList ends{
            u"se clădește din oameni care nu renunță."_s,
            u"nu e a celor care vorbesc, ci a celor care muncesc.@— Proverb"_s,
            u"își ține minte copiii, chiar când ei o uită."_s,
            u"are nevoie de răbdare, de pâine și de cântec."_s,
        };
        QString longQuote = u"O mie de caractere despre o țară: "_s;
        // Overshoots to at least 1000, so that cutting to 999 and adding the full stop gives
        // exactly 1000 UTF-16 units.
        while (longQuote.size() < 1000)
            longQuote += u"fiecare drum, fiecare râu și fiecare sat își au povestea lor, "_s;
        longQuote.truncate(999);
        longQuote += u'.';
        QStringList quotes;
        // Five starts and four ends have no common factor, so the pairs run through all 20
        // combinations before repeating: quote 7 is start 2 with end 3, and quote 20 equals quote
        // 0.
        for (int i = 0; i < 499; ++i)
            quotes.append(starts.at(i % starts.size()) + u' ' + ends.at(i % ends.size()));
        quotes.append(longQuote);
        // The 501st quote, at index 500, does not hold the word, so the search has something to
        // leave out.
        quotes.append(u"Un citat fără cuvântul căutat."_s);
        return quotes;
    }

    // Like openSettings, it needs a folder whose first run is over. It stops on the home page,
    // half a second after the main scene has come up.
    bool openMainScene(AppSession& s)
    {
        s.Start();
        if (!Check(s.Loaded(), "Main.qml did not load"))
            return false;
        // The outcome is not checked here; if the startup does not finish, the wait for the main
        // scene below reports it.
        s.RunUntil([&] { return s.Root().splash() && s.Root().splash()->StartupDone(); });
        if (!Check(s.RunUntilScene(CommonVariables::ScenesApplication), "no main scene"))
            return false;
        s.Run(0.5);
        return true;
    }

    static bool leaveFirstRunBehind(const QString& folder, MemoryPreferences& preferences)
    {
        // Runs a real first run up to the onboarding, which is enough for the next session to
        // count as a later one. No size is given as nothing is shot. The session ends on return,
        // so callers can then write into the folder without it running.
        AppSession first(folder, preferences);
        first.Start();
        return first.Loaded() && first.RunUntilScene(CommonVariables::ScenesOnBoarding);
    }

    QDir m_out;
    // Used both as the window's size and as the prefix of each file name, which keeps the pictures
    // of different sizes apart in one folder.
    QSize m_size;
};

} // namespace

int main(int argc, char* argv[])
{
    // Off screen unless told otherwise (scripts/screenshots.sh may ask for an X server).
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // Built after the variable is set, because Qt chooses its platform plugin here. An empty value
    // counts as not set; a platform given by the caller is kept.
    QGuiApplication application(argc, argv);

    QCommandLineParser parser;
    parser.setApplicationDescription(u"Renders the app's scenes to PNG files."_s);
    parser.addHelpOption();
    parser.addPositionalArgument(u"out"_s, u"The folder the PNG files go to."_s);
    const QCommandLineOption sizeOption(u"size"_s,
                                        u"Window size WxH; may be repeated (default: 405x720 "
                                        "and 720x1280)."_s,
                                        u"WxH"_s);
    parser.addOption(sizeOption);
    // Ends the program by itself for --help and for unknown options. showHelp does not return
    // either, so below this point there is exactly one positional argument.
    parser.process(application);
    if (parser.positionalArguments().size() != 1)
        parser.showHelp(Failed);

    QList<QSize> sizes;
    for (const QString& text : parser.values(sizeOption)) {
        // Exactly two positive numbers with a small "x" between them pass. "405" has one part and
        // "axb" turns into 0 by 0, so both are refused, and one bad size stops the run before a
        // picture is taken.
        const QStringList parts = text.split(u'x');
        const int width = parts.size() == 2 ? parts[0].toInt() : 0;
        const int height = parts.size() == 2 ? parts[1].toInt() : 0;
        if (width <= 0 || height <= 0) {
            std::fprintf(stderr, "bad size %s, want WxH\n", qPrintable(text));
            return Failed;
        }
        sizes.append({width, height});
    }
    if (sizes.isEmpty())
        sizes = {{405, 720}, {720, 1280}};

    const QDir out(parser.positionalArguments().front());
    // Makes the folder itself along with missing parents, and also succeeds when it already
    // exists.
    if (!out.mkpath(u"."_s)) {
        std::fprintf(stderr, "cannot create %s\n", qPrintable(out.path()));
        return Failed;
    }

    ui::PrepareApplication();
    Exit status = Ok;
    // The scenes do not follow the numbers in the file names, and need not, since none relies on
    // an earlier one.
    for (QSize size : sizes) {
        Shooter shooter(out, size);
        shooter.FirstRun();
        shooter.LongestQuote();
        shooter.SettingsPages();
        shooter.Keyboard();
        shooter.DamagedFileToast();
        shooter.ActionBar();
        shooter.FavoritesAndSearch();
        shooter.NotificationSettings();
        shooter.ServerPages();
        // Merged across sizes, so one failure at the first size still shows in the exit code when
        // later sizes go well.
        status = std::max(status, shooter.status);
    }
    return status;
}
