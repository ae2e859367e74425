// The settings pages in the app's window: the gesture switches reach the home page's
// detectors at once and after a restart, and the music row and links work from the page.

#include "CommonVariables.h"
#include "StoredFiles.h"
#include "UiHarness.h"
#include "records/PersonalData.h"

#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;
using core::CommonVariables;
using platform::doubles::MemoryPreferences;
using ui::AppSession;

namespace {

// Drives the settings pages and compares three views of each choice: the control on screen, the
// object that acts on it, and the record on disk. Both tests first prepare a folder with default
// personal data, then open the main scene and reach the pages through click and openPage. The
// gesture test runs two sessions one after the other on the same folder and preferences, so what
// the second shows must have been saved by the first. The music test stays in one session and
// reads the player and link doubles.
const QString Application = CommonVariables::ScenesApplication;

// A later run's data folder: a first run stopped in the onboarding, with these settings.
bool prepareLaterRun(const QString& folder, MemoryPreferences& preferences,
                     const core::PersonalData& personal = {})
{
    {
        // This session must end before the write below, so that it cannot touch the personal data
        // after the test has set it.
        AppSession first(folder, preferences);
        first.Start();
        if (!first.Loaded() || !first.RunUntilScene(CommonVariables::ScenesOnBoarding))
            return false;
    }
    return core::StoredFiles(folder).Write(CommonVariables::PersonalDataPathFile, personal);
}

core::PersonalData stored(const QString& folder)
{
    // Reads the file anew on each call, so it can be used while the app is running to prove that a
    // change was saved at once.
    return core::StoredFiles(folder)
        .Read<core::PersonalData>(CommonVariables::PersonalDataPathFile)
        .record;
}

bool pageShown(AppSession& s, const QString& name)
{
    // Being the current page is not enough: the item must also be visible, fully opaque and past
    // its transition. Otherwise a following click could land while the page is still moving.
    QQuickItem* page = s.Item(name);
    return page && page->isVisible() && qFuzzyCompare(AppSession::Opacity(page), 1.0) &&
           s.Root().main()->pages()->currentPageName() == name &&
           !s.Root().main()->pages()->isSwitching();
}

bool openMainScene(AppSession& s)
{
    s.Start();
    return s.Loaded() && s.RunUntilScene(Application) && s.RunUntil([&] {
        // Waits for the veil to go as well, since the scene can already be the application while
        // the veil is still showing.
        return pageShown(s, CommonVariables::HomepageObjectName) && !s.Shown(u"sceneVeil"_s);
    });
}

// The page's rows and columns are placed when the window next draws, on its own timer:
// drawing now puts everything where a user would see it before the next click.
bool click(AppSession& s, const QString& objectName)
{
    s.Window()->grabWindow();
    s.ProcessEvents();
    return s.Click(objectName);
}

bool openPage(AppSession& s, const QString& control, const QString& page)
{
    return click(s, control) && s.RunUntil([&] { return pageShown(s, page); }, 2.0);
}

QList<bool> switches(AppSession& s)
{
    // Order is double tap, swipe, long press, the same as in detectors, so the lists can be read
    // side by side. The items are used without a null check, so the gestures page must already be
    // open.
    QList<bool> states;
    for (const QString& row : {u"gestureDoubleTap"_s, u"gestureSwipe"_s, u"gestureLongPress"_s})
        states.append(s.Item(row + u"Switch"_s)->property("checked").toBool());
    return states;
}

QList<bool> detectors(AppSession& s)
{
    home::GesturesManager* gestures = s.Root().main()->home()->gestures();
    return {gestures->DoubleClick().IsEnabled, gestures->Swipe().IsEnabled,
            gestures->LongClick().IsEnabled};
}

} // namespace

class TestUiSettings : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void gestureSwitchesReachTheHomePageAtOnceAndAfterARestart()
    {
        QTemporaryDir folder;
        MemoryPreferences preferences;
        QVERIFY(prepareLaterRun(folder.path(), preferences));
        {
            AppSession s(folder.path(), preferences);
            QVERIFY(openMainScene(s));
            QCOMPARE(detectors(s), (QList<bool>{false, false, false}));
            QVERIFY(openPage(s, u"navSettings"_s, u"Settings"_s));
            QVERIFY(openPage(s, u"openGestures"_s, CommonVariables::SceneGestures));
            QCOMPARE(switches(s), (QList<bool>{false, false, false}));

            // The switch itself, then a tap elsewhere on a row.
            QVERIFY(click(s, u"gestureSwipeSwitch"_s));
            QCOMPARE(switches(s), (QList<bool>{false, true, false}));
            QCOMPARE(detectors(s), (QList<bool>{false, true, false}));
            QVERIFY(stored(folder.path()).Gestures.SlideTap);
            // Tapping the row switches long press on, and tapping its switch next turns it off
            // again. Both targets must change the state exactly once; a tap handled by row and
            // switch together would cancel itself out.
            QVERIFY(click(s, u"gestureLongPress"_s));
            QCOMPARE(detectors(s), (QList<bool>{false, true, true}));
            QVERIFY(click(s, u"gestureLongPressSwitch"_s));
            QCOMPARE(switches(s), (QList<bool>{false, true, false}));
            QCOMPARE(detectors(s), (QList<bool>{false, true, false}));
            const core::Gestures onDisk = stored(folder.path()).Gestures;
            QVERIFY(!onDisk.DoubleTap && onDisk.SlideTap && !onDisk.LongTap);

            QVERIFY(openPage(s, u"gesturesBack"_s, u"Settings"_s));
        }
        // The first session ended with the scope above, so this one starts from the saved files.
        // Its detectors are checked before the settings are opened, which shows that the start
        // itself applies them.
        AppSession s(folder.path(), preferences);
        QVERIFY(openMainScene(s));
        QCOMPARE(detectors(s), (QList<bool>{false, true, false}));
        QVERIFY(openPage(s, u"navSettings"_s, u"Settings"_s));
        QVERIFY(openPage(s, u"openGestures"_s, CommonVariables::SceneGestures));
        QCOMPARE(switches(s), (QList<bool>{false, true, false}));
    }

    // The title of a music file of the user's own, as long as a file's name often is, is
    // read in full on its card at a phone's size: it takes a second line before it is cut.
    void ownMusicTitleIsReadInFull()
    {
        QTemporaryDir folder;
        MemoryPreferences preferences;
        QFile own(QDir(folder.path()).filePath(u"Liniște de seară.mp3"_s));
        QVERIFY(own.open(QIODevice::WriteOnly));
        own.write("ID3");
        own.close();
        core::PersonalData personal;
        personal.Music.MusicIndex = 0;
        personal.Music.CustomMusicLocation = own.fileName();
        QVERIFY(prepareLaterRun(folder.path(), preferences, personal));
        AppSession s(folder.path(), preferences);
        QVERIFY(openMainScene(s));
        QVERIFY(openPage(s, u"navSettings"_s, u"Settings"_s));
        QQuickItem* title = s.Item(u"musicCard0Title"_s);
        QVERIFY(title && s.Shown(u"musicCard0"_s));
        QCOMPARE(title->property("text").toString(), u"Liniște de seară"_s);
        QVERIFY2(!title->property("truncated").toBool(), "the title is cut");
        // Still within its card.
        QVERIFY(s.SceneRect(u"musicCard0"_s).contains(AppSession::SceneRect(title)));
    }

    void musicRowAndLinksWorkFromThePage()
    {
        QTemporaryDir folder;
        MemoryPreferences preferences;
        QVERIFY(prepareLaterRun(folder.path(), preferences));
        AppSession s(folder.path(), preferences);
        QVERIFY(openMainScene(s));
        // The start-up has the first track playing and faded in.
        const QList<settings::BuiltInTrack> tracks = settings::BuiltInMusic();
        QCOMPARE(s.AudioPlayer().source, tracks[0].source);
        QVERIFY(s.AudioPlayer().playing);
        QCOMPARE(s.AudioPlayer().volume, 0.5);

        QVERIFY(openPage(s, u"navSettings"_s, u"Settings"_s));
        // Cards are numbered from 1 while the track list starts at 0: card 2 plays tracks[1] and
        // is stored as MusicIndex 2.
        QVERIFY(!s.Shown(u"musicCard0"_s));
        QVERIFY(s.Shown(u"musicCard1Playing"_s));
        QVERIFY(click(s, u"musicCard2Body"_s));
        QVERIFY(s.Shown(u"musicCard2Playing"_s));
        QVERIFY(!s.Shown(u"musicCard1Playing"_s));
        // The card is marked as playing at once, but the sound needs time to change over. Source
        // and volume are checked only after these 2.2 seconds.
        s.Run(2.2);
        QCOMPARE(s.AudioPlayer().source, tracks[1].source);
        QCOMPARE(s.AudioPlayer().volume, 0.5);
        QCOMPARE(stored(folder.path()).Music.MusicIndex, 2);

        QVERIFY(click(s, u"musicToggleSwitch"_s));
        QVERIFY(!s.Shown(u"musicEntries"_s));
        s.Run(1.2);
        QCOMPARE(s.AudioPlayer().volume, 0.0);
        QVERIFY(!stored(folder.path()).Music.Play);

        // The template thumbnails open their full-screen preview.
        QVERIFY(click(s, u"settingsTemplate1"_s));
        s.Run(1.1);
        QVERIFY(s.Shown(u"templatePreview"_s));
        QVERIFY(click(s, u"closeTemplatePreview"_s));
        s.Run(0.6);
        QVERIFY(!s.Shown(u"templatePreview"_s));

        QQuickItem* scroll = s.Item(u"settingsScroll"_s);
        // Content height less the visible height is the furthest scroll position, which brings the
        // links at the bottom into view. It also leaves the page scrolled for the last check.
        scroll->setProperty("contentY",
                            scroll->property("contentHeight").toDouble() - scroll->height());
        s.ProcessEvents();
        QVERIFY(click(s, u"policy"_s));
        QVERIFY(click(s, u"evaluate"_s));
        QCOMPARE(s.Links().opened.size(), 2);
        QCOMPARE(s.Links().opened[0].path(), u"/privacy"_s);
        // The only double slash may be the one after the scheme, so an address joined with one
        // slash too many fails here.
        QCOMPARE(s.Links().opened[0].toString().count(u"//"_s), 1);
        // No store app on the desktop: the project's page.
        QCOMPARE(s.Links().opened[1].scheme(), u"https"_s);

        // Every visit starts at the top.
        QVERIFY(openPage(s, u"navHome"_s, CommonVariables::HomepageObjectName));
        QVERIFY(openPage(s, u"navSettings"_s, u"Settings"_s));
        // The same item is read after leaving and returning, so this relies on the settings page
        // being kept alive between visits. It was left at the bottom, so zero means the position
        // was reset.
        QCOMPARE(scroll->property("contentY").toDouble(), 0.0);
    }

    // Seconds after the last input, with nothing moving, a fade still takes its time: the
    // music fades out and back in, and a template's preview fades in.
    void fadesAfterAnIdleStretch()
    {
        QTemporaryDir folder;
        MemoryPreferences preferences;
        QVERIFY(prepareLaterRun(folder.path(), preferences));
        AppSession s(folder.path(), preferences);
        QVERIFY(openMainScene(s));
        QVERIFY(openPage(s, u"navSettings"_s, u"Settings"_s));
        s.Run(1.0);
        QCOMPARE(s.AudioPlayer().volume, 0.5);

        s.Idle(3.0);
        QVERIFY(click(s, u"musicToggleSwitch"_s));
        s.Run(0.3);
        QVERIFY2(s.AudioPlayer().volume > 0.2, qPrintable(QString::number(s.AudioPlayer().volume)));
        s.Run(1.0);
        QCOMPARE(s.AudioPlayer().volume, 0.0);

        s.Idle(3.0);
        QVERIFY(click(s, u"musicToggleSwitch"_s));
        s.Run(0.3);
        QVERIFY2(s.AudioPlayer().volume > 0.0 && s.AudioPlayer().volume < 0.3,
                 qPrintable(QString::number(s.AudioPlayer().volume)));
        s.Run(1.0);
        QCOMPARE(s.AudioPlayer().volume, 0.5);

        s.Idle(3.0);
        QVERIFY(click(s, u"settingsTemplate1"_s));
        s.Run(0.2);
        const double opacity = AppSession::Opacity(s.Item(u"templatePreview"_s));
        QVERIFY2(opacity > 0.0 && opacity < 0.9, qPrintable(QString::number(opacity)));
        s.Run(1.0);
        QCOMPARE(AppSession::Opacity(s.Item(u"templatePreview"_s)), 1.0);
    }
};

QTEST_MAIN(TestUiSettings)
#include "tst_ui_settings.moc"
