// Notifications in the real window: the app opened from a quote notification, one tapped
// while it runs, and the plan made two seconds after the start.

#include "UiHarness.h"

#include "CommonVariables.h"
#include "StoredFiles.h"
#include "records/PersonalData.h"

#include <QTemporaryDir>
#include <QTest>
#include <QtQml/QQmlExtensionPlugin>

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

bool openHome(AppSession& s)
{
    s.Start();
    return s.Loaded() && s.RunUntil([&] {
        QQuickItem* home = s.Item(u"Home"_s);
        return s.Scene() == CommonVariables::ScenesApplication && home && home->isVisible() &&
               !s.Shown(u"sceneVeil"_s);
    });
}

core::Notifications randomQuotesOn()
{
    core::Notifications n;
    n.ScheduledNotification = true;
    n.QuotesPerDay = 3;
    n.Days = {core::WeekendDays::Monday, core::WeekendDays::Tuesday, core::WeekendDays::Wednesday,
              core::WeekendDays::Thursday, core::WeekendDays::Friday, core::WeekendDays::Saturday,
              core::WeekendDays::Sunday};
    n.StartingTime = core::DateTime::FromDateAndTime(QDate(2024, 1, 1), QTime(0, 0), {});
    n.EndingTime = core::DateTime::FromDateAndTime(QDate(2024, 1, 1), QTime(23, 59), {});
    return n;
}

} // namespace

class NotificationsUiTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void openedFromAQuoteNotification();
    void tappedWhileRunningShowsOnHome();
    void startPlansTwoSecondsLater();
};

void NotificationsUiTest::openedFromAQuoteNotification()
{
    QTemporaryDir folder;
    MemoryPreferences preferences;
    QVERIFY(prepareLaterRun(folder.path(), preferences, {}));
    AppSession s(folder.path(), preferences);
    s.Notifications().openedFrom =
        platform::TappedNotification{u"quotes_notification0"_s, u"Din notificare@al doilea rând"_s};
    QVERIFY(openHome(s));
    QCOMPARE(s.Root().main()->home()->globalManager()->currentQuoteText(), u"Din notificare\nal doilea rând");
    QVERIFY(s.Text(u"quoteText"_s).startsWith(u"Din notificare"_s));
    QVERIFY(s.Root().notificationsManager()->pressedNotificationContent.isEmpty());
    QVERIFY(s.Root().main()->home()->globalManager()->LeftQuotes.isEmpty());
}

void NotificationsUiTest::tappedWhileRunningShowsOnHome()
{
    QTemporaryDir folder;
    MemoryPreferences preferences;
    QVERIFY(prepareLaterRun(folder.path(), preferences, {}));
    AppSession s(folder.path(), preferences);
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
    QTemporaryDir folder;
    MemoryPreferences preferences;
    QVERIFY(prepareLaterRun(folder.path(), preferences, randomQuotesOn()));
    AppSession s(folder.path(), preferences);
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

QTEST_MAIN(NotificationsUiTest)
#include "tst_ui_notifications.moc"
