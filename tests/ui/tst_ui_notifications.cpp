// Notifications in the real window: the app opened from a quote notification, one tapped
// while it runs, and the plan made two seconds after the start.

#include "UiHarness.h"

#include "CommonVariables.h"
#include "StoredFiles.h"
#include "records/FavoritesList.h"
#include "records/OwnQuotes.h"
#include "records/PersonalData.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <QTest>
#include <QtQml/QQmlExtensionPlugin>
#include <algorithm>
#include <optional>

Q_IMPORT_QML_PLUGIN(ToviPlugin)

using namespace Qt::StringLiterals;
using core::CommonVariables;
using platform::doubles::MemoryPreferences;
using ui::AppSession;

namespace {

// A later run's folder: a first run up to the onboarding, then these settings.
bool prepareLaterRun(const QString& folder, MemoryPreferences& preferences,
                     const core::Notifications& notifications)
{
    {
        AppSession first(folder, preferences);
        first.Start();
        if (!first.Loaded() || !first.RunUntilScene(CommonVariables::ScenesOnBoarding))
            return false;
    }
    core::PersonalData personal;
    personal.Notifications = notifications;
    return core::StoredFiles(folder).Write(CommonVariables::PersonalDataPathFile, personal);
}

using notifications::NotificationsUIManager;

NotificationsUIManager& settingsOf(AppSession& s)
{
    return *s.Root().main()->notifications()->settings();
}

// The notifications page on screen, opened as a user does: the settings tab, then its row.
bool openNotificationsPage(AppSession& s)
{
    auto settled = [&] { return !s.Root().main()->pages()->isSwitching(); };
    if (!s.Click(u"navSettings"_s) || !s.RunUntil(settled))
        return false;
    s.Run(0.3);
    if (!scrollSettingsTo(s, u"openNotifications"_s) || !s.Click(u"openNotifications"_s))
        return false;
    if (!s.RunUntil([&] { return s.Shown(u"notificationsScroll"_s) && settled(); }))
        return false;
    // The page's sections are laid out, as a user sees them, when the window is drawn.
    s.Grab();
    return true;
}

// Scrolls the notifications page, as a flick would, until the control is in the middle of it.
void revealOnPage(AppSession& s, const QString& objectName)
{
    QQuickItem* scroll = s.Item(u"notificationsScroll"_s);
    QQuickItem* item = s.Item(objectName);
    if (!scroll || !item)
        return;
    const auto* content = scroll->property("contentItem").value<QQuickItem*>();
    const double most =
        std::max(0.0, scroll->property("contentHeight").toDouble() - scroll->height());
    const double y = item->mapToItem(content, QPointF(0, item->height() / 2)).y();
    scroll->setProperty("contentY", std::clamp(y - scroll->height() / 2, 0.0, most));
    s.Grab();
}

// The bodies of the quotes planned, with line feeds for line breaks as the user reads them.
QStringList plannedQuotes(AppSession& s)
{
    QStringList bodies;
    for (const platform::Notification& n : std::as_const(s.Notifications().scheduled))
        bodies.append(QString(n.Body).replace(u'@', u'\n'));
    return bodies;
}

// Opens the time dialog for the start time and waits until its wheels have settled.
bool openStartTimeDialog(AppSession& s)
{
    if (!s.Click(u"fromDate"_s)) {
        qWarning("the start time button is not on screen");
        return false;
    }
    const bool settled = s.RunUntil([&] {
        return settingsOf(s).modalOpacity() == 1.0 && !settingsOf(s).isSwitching() &&
               !settingsOf(s).customTimePicker()->Turning() &&
               !settingsOf(s).customTimePicker()->Animating();
    });
    // The picker publishes the time under the wheels at the start of the next frame.
    s.Step();
    return settled;
}

QColor rowColor(AppSession& s, const QString& name)
{
    QQuickItem* row = s.Item(name);
    return row ? row->property("color").value<QColor>() : QColor();
}

bool openHome(AppSession& s)
{
    s.Start();
    return s.Loaded() && s.RunUntil([&] {
        QQuickItem* home = s.Item(u"Home"_s);
        return s.Scene() == CommonVariables::ScenesApplication && home && home->isVisible() &&
               !s.Shown(u"sceneVeil"_s);
    });
}

// A later run in a folder of its own, prepared with these notification settings.
struct LaterRun {
    explicit LaterRun(const core::Notifications& settings)
    {
        prepared = prepareLaterRun(folder.path(), preferences, settings);
        session.emplace(folder.path(), preferences);
    }
    QTemporaryDir folder;
    MemoryPreferences preferences;
    bool prepared = false;
    std::optional<AppSession> session;
};

core::Notifications randomQuotesOn()
{
    core::Notifications n;
    n.ScheduledNotification = true;
    n.QuotesPerDay = 3;
    n.Days = {core::WeekendDays::Monday,   core::WeekendDays::Tuesday, core::WeekendDays::Wednesday,
              core::WeekendDays::Thursday, core::WeekendDays::Friday,  core::WeekendDays::Saturday,
              core::WeekendDays::Sunday};
    n.StartingTime = core::DateTime::FromDateAndTime(QDate(2024, 1, 1), QTime(0, 0), {});
    n.EndingTime = core::DateTime::FromDateAndTime(QDate(2024, 1, 1), QTime(23, 59), {});
    return n;
}

// The app on the notifications page with the start time's dialog open and settled.
bool openTimeDialog(LaterRun& run)
{
    return run.prepared && openHome(*run.session) && openNotificationsPage(*run.session) &&
           openStartTimeDialog(*run.session);
}

} // namespace

class NotificationsUiTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void openedFromAQuoteNotification();
    void tappedWhileRunningShowsOnHome();
    void startPlansTwoSecondsLater();
    void pickerShowsTheMiddleRowAsTheTime();
    void wheelsTurnWithMouseWheelDragAndKeys();
    void confirmingInTheDialogStoresTheTime();
    void switchWhoseSaveFailsStaysAndSaysSo();
    void chosenSourceIsPlannedShownInTheTrayAndKept_data();
    void chosenSourceIsPlannedShownInTheTrayAndKept();
    void favoritesAsTheSourceFollowTheHeart();
};

void NotificationsUiTest::openedFromAQuoteNotification()
{
    LaterRun run({});
    QVERIFY(run.prepared);
    AppSession& s = *run.session;
    s.Notifications().openedFrom =
        platform::TappedNotification{u"quotes_notification0"_s, u"Din notificare@al doilea rând"_s};
    QVERIFY(openHome(s));
    QCOMPARE(s.Root().main()->home()->globalManager()->currentQuoteText(),
             u"Din notificare\nal doilea rând");
    QVERIFY(s.Text(u"quoteText"_s).startsWith(u"Din notificare"_s));
    QVERIFY(s.Root().notificationsManager()->pressedNotificationContent.isEmpty());
    QVERIFY(s.Root().main()->home()->globalManager()->LeftQuotes.isEmpty());
}

void NotificationsUiTest::tappedWhileRunningShowsOnHome()
{
    LaterRun run({});
    QVERIFY(run.prepared);
    AppSession& s = *run.session;
    QVERIFY(openHome(s));
    const QString before = s.Root().main()->home()->globalManager()->currentQuoteText();
    s.Notifications().Tap(u"quotes_notification1"_s, u"Listă nouă"_s);
    s.Step();
    QCOMPARE(s.Root().main()->home()->globalManager()->currentQuoteText(), before);
    s.Notifications().Tap(u"quotes_notification0"_s, u"Atins@acum"_s);
    s.Run(0.5);
    QCOMPARE(s.Root().main()->home()->globalManager()->currentQuoteText(), u"Atins\nacum");
    QCOMPARE(s.Root().main()->pages()->currentPageName(), u"Home");
}

void NotificationsUiTest::startPlansTwoSecondsLater()
{
    LaterRun run(randomQuotesOn());
    QVERIFY(run.prepared);
    AppSession& s = *run.session;
    s.Notifications().scheduled.append(platform::Notification{});
    s.Start();
    QVERIFY(s.Loaded());
    QVERIFY(s.RunUntil([&] { return s.Notifications().cancels > 0; }));
    QVERIFY(s.Notifications().scheduled.isEmpty());
    QCOMPARE(s.Notifications().channels.value(0).Id, u"quotes_notification0");
    const double startedAt = s.Clock().Time();
    QVERIFY(s.RunUntil([&] { return !s.Notifications().scheduled.isEmpty(); }, 3.0));
    QVERIFY(s.Clock().Time() - startedAt >= 1.95);
    // Every day, three a day, two weeks, less today's times already past.
    QVERIFY(s.Notifications().scheduled.size() >= 39);
    QVERIFY(s.Notifications().scheduled.size() <= 42);
}

void NotificationsUiTest::pickerShowsTheMiddleRowAsTheTime()
{
    LaterRun run(randomQuotesOn());
    QVERIFY(openTimeDialog(run));
    AppSession& s = *run.session;
    notifications::CustomTimePicker* picker = settingsOf(s).customTimePicker();
    picker->InitWithDate(core::DateTime::FromDateAndTime(QDate(2030, 6, 1), QTime(7, 5), {}));
    s.Run(0.6);

    const QColor accent(0xD6, 0xAE, 0x5B);
    QCOMPARE(s.Text(u"HourRow2"_s), u"07");
    QCOMPARE(s.Text(u"MinuteRow2"_s), u"05");
    QCOMPARE(rowColor(s, u"HourRow2"_s), accent);
    QCOMPARE(rowColor(s, u"MinuteRow2"_s), accent);
    QVERIFY(rowColor(s, u"HourRow1"_s) != accent);
    // The highlighted row sits in the middle of the wheel.
    QCOMPARE(s.SceneRect(u"HourRow2"_s).center().y(), s.SceneRect(u"Hour"_s).center().y());
    const core::DateTime shared = settingsOf(s).customTimePickerDate;
    QCOMPARE(shared.Date(), QDate::currentDate());
    QCOMPARE(shared.TimeOfDay(), QTime(7, 5, 0));

    // With four rows on show, the lower of the two middle ones is the value.
    picker->hourAdapter()->setVisibleRows(4);
    picker->InitWithDate(core::DateTime::FromDateAndTime(QDate(2030, 6, 1), QTime(7, 5), {}));
    s.Run(0.6);
    QCOMPARE(s.Text(u"HourRow2"_s), u"07");
    QCOMPARE(rowColor(s, u"HourRow2"_s), accent);
    QCOMPARE(settingsOf(s).customTimePickerDate.TimeOfDay(), QTime(7, 5, 0));
}

void NotificationsUiTest::wheelsTurnWithMouseWheelDragAndKeys()
{
    LaterRun run(randomQuotesOn());
    QVERIFY(openTimeDialog(run));
    AppSession& s = *run.session;
    auto time = [&] { return settingsOf(s).customTimePickerDate.TimeOfDay(); };
    QCOMPARE(time(), QTime(0, 0));

    // The hour wheel has the keyboard when the dialog opens.
    s.PressKey(Qt::Key_Down);
    s.PressKey(Qt::Key_Down);
    s.Run(0.4);
    QCOMPARE(time(), QTime(2, 0));
    s.PressKey(Qt::Key_Up);
    s.Run(0.4);
    QCOMPARE(time(), QTime(1, 0));

    // A notch of the mouse wheel away from the user turns back a row.
    const QPointF minute = s.SceneRect(u"Minute"_s).center();
    for (int notch : {-120, -120, -120, 120}) {
        QWheelEvent wheel(minute, s.Window()->mapToGlobal(minute), {}, {0, notch}, Qt::NoButton,
                          Qt::NoModifier, Qt::NoScrollPhase, false);
        QCoreApplication::sendEvent(s.Window(), &wheel);
        s.Run(0.3);
    }
    QCOMPARE(time(), QTime(1, 2));

    // Dragged up by two rows and a bit, it rests on a whole row two further on.
    const double row = s.SceneRect(u"MinuteRow2"_s).height();
    QTest::mousePress(s.Window(), Qt::LeftButton, {}, minute.toPoint());
    s.Step();
    for (int i = 1; i <= 10; ++i) {
        QTest::mouseMove(s.Window(), (minute - QPointF(0, row * 2.2 * i / 10)).toPoint());
        s.Step();
    }
    s.Run(0.2);
    QTest::mouseRelease(s.Window(), Qt::LeftButton, {}, (minute - QPointF(0, row * 2.2)).toPoint());
    s.Run(0.6);
    QCOMPARE(time(), QTime(1, 4));

    // Let go while moving, it carries on further.
    QTest::mousePress(s.Window(), Qt::LeftButton, {}, minute.toPoint());
    s.Step();
    for (int i = 1; i <= 4; ++i) {
        QTest::mouseMove(s.Window(), (minute - QPointF(0, row * i / 4)).toPoint());
        s.Step();
    }
    QTest::mouseRelease(s.Window(), Qt::LeftButton, {}, (minute - QPointF(0, row)).toPoint());
    s.Run(0.8);
    QVERIFY(time() > QTime(1, 6));
}

void NotificationsUiTest::confirmingInTheDialogStoresTheTime()
{
    LaterRun run(randomQuotesOn());
    QVERIFY(openTimeDialog(run));
    AppSession& s = *run.session;
    QCOMPARE(settingsOf(s).customTimePickerDate.TimeOfDay(), QTime(0, 0));
    for (int i = 0; i < 6; ++i)
        s.PressKey(Qt::Key_Down);
    s.Run(0.5);
    const int cancels = s.Notifications().cancels;
    QVERIFY(s.Click(u"confirmChangeTime"_s));
    QVERIFY(s.RunUntil([&] { return !s.Shown(u"changeTimeModal"_s); }, 1.0));
    QCOMPARE(s.Text(u"fromDate"_s), u"06:00");
    QCOMPARE(s.Notifications().cancels, cancels + 1);
    const auto stored = core::StoredFiles::Parse<core::PersonalData>(
        QDir(run.folder.path()).filePath(CommonVariables::PersonalDataPathFile));
    QCOMPARE(stored.record.Value().Notifications.StartingTime.TimeOfDay(), QTime(6, 0));

    // The dialog's own way out changes nothing.
    s.Run(0.5);
    QVERIFY(openStartTimeDialog(s));
    s.PressKey(Qt::Key_Down);
    s.Run(0.3);
    QVERIFY(s.Click(u"closeChangeTime"_s));
    QVERIFY(s.RunUntil([&] { return !s.Shown(u"changeTimeModal"_s); }, 1.0));
    QCOMPARE(s.Text(u"fromDate"_s), u"06:00");
}

void NotificationsUiTest::switchWhoseSaveFailsStaysAndSaysSo()
{
    LaterRun run(randomQuotesOn());
    QVERIFY(run.prepared);
    AppSession& s = *run.session;
    QVERIFY(openHome(s));
    QVERIFY(s.RunUntil([&] { return !s.Notifications().scheduled.isEmpty(); }, 3.0));
    const int planned = int(s.Notifications().scheduled.size());
    QVERIFY(openNotificationsPage(s));
    auto switchOn = [&] { return s.Item(u"randomQuotesSwitch"_s)->property("checked").toBool(); };
    QVERIFY(switchOn());
    QVERIFY(s.Shown(u"scheduleNotificationPanel"_s));

    // A folder where the settings file goes: it cannot be written, as on a full disk.
    const QString settingsPath =
        QDir(run.folder.path()).filePath(CommonVariables::PersonalDataPathFile);
    QVERIFY(QFile::remove(settingsPath));
    QVERIFY(QDir().mkpath(settingsPath + u"/inside"_s));
    QVERIFY(s.Click(u"randomQuotesSwitch"_s));
    s.Run(0.3);
    QVERIFY(s.Shown(u"toast"_s));
    QCOMPARE(s.Text(u"toastText"_s), CommonVariables::Storage_SaveFailed);
    QVERIFY(switchOn());
    QVERIFY(s.Shown(u"scheduleNotificationPanel"_s));
    QCOMPARE(int(s.Notifications().scheduled.size()), planned);

    // Once the file can be written, the same click turns them off.
    QVERIFY(QDir(settingsPath).removeRecursively());
    core::PersonalData stored;
    stored.Notifications = randomQuotesOn();
    QVERIFY(
        core::StoredFiles(run.folder.path()).Write(CommonVariables::PersonalDataPathFile, stored));
    s.Run(3.0);
    QVERIFY(s.Click(u"randomQuotesSwitch"_s));
    s.Run(0.3);
    QVERIFY(!switchOn());
    QVERIFY(!s.Shown(u"scheduleNotificationPanel"_s));
    QVERIFY(s.Notifications().scheduled.isEmpty());
    const auto reread = core::StoredFiles::Parse<core::PersonalData>(settingsPath);
    QVERIFY(!reread.record.Value().Notifications.ScheduledNotification);
}

void NotificationsUiTest::chosenSourceIsPlannedShownInTheTrayAndKept_data()
{
    QTest::addColumn<QString>("row");
    QTest::addColumn<QStringList>("from");
    QTest::addColumn<int>("planned");
    const QStringList favorites{u"Favoritul întâi\n— Ion"_s, u"Al doilea favorit"_s};
    const QStringList own{u"Al meu de dimineață\n— Eu"_s, u"Al meu de seară"_s};
    // Three a day for two weeks, less today's times already past: more times than the few
    // favorites or own quotes, which serve again; each quote of all of them serves once.
    QTest::newRow("favorites") << u"sourceFavorites"_s << favorites << 39;
    QTest::newRow("own quotes") << u"sourceOwn"_s << own << 39;
    QTest::newRow("all") << u"sourceAll"_s
                         << QStringList(ui::SampleQuotes).replaceInStrings(u"@"_s, u"\n"_s) + own
                         << 6;
}

// The choice on the page plans the random quotes from that source and gives the tray its
// quote of the day from it; both are so again at the next start.
void NotificationsUiTest::chosenSourceIsPlannedShownInTheTrayAndKept()
{
    QFETCH(QString, row);
    QFETCH(QStringList, from);
    QFETCH(int, planned);
    QTemporaryDir folder;
    MemoryPreferences preferences;
    QVERIFY(ui::PrepareLaterRun(folder.path(), preferences));
    core::StoredFiles files(folder.path());
    core::PersonalData personal;
    personal.Notifications = randomQuotesOn();
    // All three sources differ from the one chosen before.
    personal.Notifications.QuotesSource = row == u"sourceFavorites" ? 2 : 1;
    QVERIFY(files.Write(CommonVariables::PersonalDataPathFile, personal));
    QVERIFY(files.Write(CommonVariables::FavoriteListPathFile,
                        core::FavoritesList{{{u"Favoritul întâi\n— Ion"_s, u"General"_s},
                                             {u"Al doilea favorit"_s, u"General"_s}}}));
    QVERIFY(files.Write(CommonVariables::OwnQuotesPathFile,
                        core::OwnQuotes{{u"Al meu de dimineață@— Eu"_s, u"Al meu de seară"_s}}));
    const auto allFrom = [&from](const QStringList& quotes) {
        return !quotes.isEmpty() &&
               std::all_of(quotes.cbegin(), quotes.cend(),
                           [&from](const QString& q) { return from.contains(q); });
    };
    {
        AppSession s(folder.path(), preferences);
        QVERIFY(openHome(s));
        QVERIFY(s.RunUntil([&] { return !s.Notifications().scheduled.isEmpty(); }, 3.0));
        QVERIFY(!allFrom(plannedQuotes(s)));
        QVERIFY(openNotificationsPage(s));
        revealOnPage(s, row);
        QVERIFY(!s.Item(row)->property("chosen").toBool());
        QVERIFY(s.Click(row));
        s.Run(0.3);
        QVERIFY(s.Item(row)->property("chosen").toBool());
        QVERIFY(!s.Shown(u"sourceNotice"_s));
        QVERIFY2(allFrom(plannedQuotes(s)), qPrintable(plannedQuotes(s).join(u" | ")));
        QVERIFY(s.Notifications().scheduled.size() >= planned);
        QVERIFY2(allFrom({s.Root().quoteOfTheDay()->quote()}),
                 qPrintable(s.Root().quoteOfTheDay()->quote()));
    }

    AppSession again(folder.path(), preferences);
    QVERIFY(openHome(again));
    QVERIFY(again.RunUntil([&] { return !again.Notifications().scheduled.isEmpty(); }, 3.0));
    QVERIFY2(allFrom(plannedQuotes(again)), qPrintable(plannedQuotes(again).join(u" | ")));
    QVERIFY(allFrom({again.Root().quoteOfTheDay()->quote()}));
    QVERIFY(openNotificationsPage(again));
    QVERIFY(again.Item(row)->property("chosen").toBool());
}

// With the favorites as the source and none yet, all the quotes are planned; the heart's
// first favorite replaces them in the plan at once, and taking it back brings them again.
void NotificationsUiTest::favoritesAsTheSourceFollowTheHeart()
{
    QTemporaryDir folder;
    MemoryPreferences preferences;
    QVERIFY(ui::PrepareLaterRun(folder.path(), preferences));
    core::PersonalData personal;
    personal.Notifications = randomQuotesOn();
    personal.Notifications.QuotesSource = int(core::QuoteSource::Favorites);
    QVERIFY(
        core::StoredFiles(folder.path()).Write(CommonVariables::PersonalDataPathFile, personal));
    AppSession s(folder.path(), preferences);
    QVERIFY(openHome(s));
    QVERIFY(s.RunUntil([&] { return !s.Notifications().scheduled.isEmpty(); }, 3.0));
    QCOMPARE(s.Notifications().scheduled.size(), ui::SampleQuotes.size());

    const QString shown = s.Home()->globalManager()->currentQuoteText();
    QVERIFY(s.Click(u"heartButton"_s));
    s.Run(0.5);
    QVERIFY(s.Home()->globalManager()->isFavorite());
    const QStringList planned = plannedQuotes(s);
    QVERIFY2(planned.size() >= 39 && planned.count(shown) == planned.size(),
             qPrintable(planned.join(u" | ")));

    // Once the line that says it was added is gone, the heart takes it back.
    s.Run(3.0);
    QVERIFY(s.Click(u"heartButton"_s));
    s.Run(0.5);
    QVERIFY(!s.Home()->globalManager()->isFavorite());
    QCOMPARE(s.Notifications().scheduled.size(), ui::SampleQuotes.size());
}

QTEST_MAIN(NotificationsUiTest)
#include "tst_ui_notifications.moc"
