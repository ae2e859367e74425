/*
 * Shows the planned notifications at their times and opens the app when one is tapped. Everything
 * leads to check(): the start, a changed plan file, the timer, waking from sleep and a
 * notification server appearing. It reloads the plan, renews it if its quotes run out, shows or
 * drops what is due, and sets the timer for the next moment that matters. Ids already dealt with
 * are kept in a state file, so a restart does not show them again. Shown notifications are
 * remembered by server id in memory until they are tapped or closed.
 */
#include "NotificationAgent.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusReply>
#include <QDBusServiceWatcher>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLoggingCategory>
#include <QProcess>
#include <QSaveFile>

#include <algorithm>

Q_LOGGING_CATEGORY(lcAgent, "tovi.notifier")

namespace platform {

namespace {
const QString Service = QStringLiteral("org.freedesktop.Notifications");
const QString ObjectPath = QStringLiteral("/org/freedesktop/Notifications");
const QString DefaultAction = QStringLiteral("default");

// When the plan's last quote is due; 0 for a plan without quotes.
qint64 lastQuoteTime(const ScheduledNotificationsFile::Plan& plan)
{
    qint64 last = 0;
    for (const auto& entry : plan.Entries) {
        if (entry.Content.Channel == NotificationAgent::QuotesChannel)
            last = std::max(last, entry.AtUtcMs);
    }
    return last;
}
} // namespace

NotificationAgent::NotificationAgent(Options options, QObject* parent)
    : QObject(parent)
    , m_options(std::move(options))
    , m_file(m_options.dataFolder)
    , m_lock(QDir(m_options.dataFolder).filePath(QStringLiteral("notifier.lock")))
{
    // With 0 the lock does not expire by age, which an agent running for days needs; Qt still
    // clears one left by a process that is gone.
    m_lock.setStaleLockTime(0);
    connect(&m_timer, &WallClockTimer::fired, this, &NotificationAgent::check);
    connect(&m_watcher, &QFileSystemWatcher::directoryChanged, this, [this] {
        watchPlan();
        check();
    });
    connect(&m_watcher, &QFileSystemWatcher::fileChanged, this, [this] {
        watchPlan();
        check();
    });
}

NotificationAgent::~NotificationAgent() = default;

qint64 NotificationAgent::NowMs() const
{
    // The offset shifts the agent's whole idea of the present; times handed to the timer must have
    // it taken off again.
    return QDateTime::currentMSecsSinceEpoch() + m_options.clockOffsetMs;
}

QString NotificationAgent::BodyFor(const QString& stored, bool markup)
{
    QString body = stored;
    if (markup) {
        // The ampersand goes first, or the escapes made below would be escaped again. "a<b & c"
        // becomes "a&lt;b &amp; c".
        body.replace(u'&', QStringLiteral("&amp;"));
        body.replace(u'<', QStringLiteral("&lt;"));
        body.replace(u'>', QStringLiteral("&gt;"));
    }
    // Stored texts mark a line break with "@".
    body.replace(u'@', u'\n');
    return body;
}

bool NotificationAgent::Start()
{
    // Does not wait: when the lock is held, the agent already running looks after this folder.
    if (!m_lock.tryLock(0))
        return false;
    // Must precede the first check, which would otherwise show handled entries again.
    loadState();
    watchPlan();

    QDBusConnection bus = QDBusConnection::sessionBus();
    if (bus.isConnected()) {
        // Only the notification server's own signals count.
        bus.connect(Service, ObjectPath, Service, QStringLiteral("ActionInvoked"), this,
                    SLOT(onActionInvoked(uint, QString)));
        bus.connect(Service, ObjectPath, Service, QStringLiteral("NotificationClosed"), this,
                    SLOT(onNotificationClosed(uint, uint)));
        m_serverWatcher = std::make_unique<QDBusServiceWatcher>(
            Service, bus, QDBusServiceWatcher::WatchForRegistration);
        connect(m_serverWatcher.get(), &QDBusServiceWatcher::serviceRegistered, this, [this] {
            // The new server may differ in markup support, so it is asked afresh. The check then
            // delivers what was held back, without waiting for the retry time.
            m_markup.reset();
            check();
        });
    }
    // Waking from sleep: the timer fires by itself for a moment that passed, but a plan
    // changed meanwhile is only seen by looking.
    QDBusConnection::systemBus().connect(
        QStringLiteral("org.freedesktop.login1"), QStringLiteral("/org/freedesktop/login1"),
        QStringLiteral("org.freedesktop.login1.Manager"), QStringLiteral("PrepareForSleep"), this,
        SLOT(onPrepareForSleep(bool)));
    check();
    return true;
}

void NotificationAgent::watchPlan()
{
    // The plan file is replaced on each save: watch the folder, and the file while it exists.
    if (!m_watcher.directories().contains(m_options.dataFolder))
        m_watcher.addPath(m_options.dataFolder);
    // The watcher lets go of a file that is removed or replaced, so both change handlers come back
    // here before checking.
    if (QFileInfo::exists(m_file.Path()) && !m_watcher.files().contains(m_file.Path()))
        m_watcher.addPath(m_file.Path());
}

void NotificationAgent::onPrepareForSleep(bool sleeping)
{
    if (!sleeping)
        check();
}

void NotificationAgent::check()
{
    // Keeps a check from running inside another, which could happen if renew runs an event loop;
    // both would walk and change m_handled.
    if (m_checking)
        return;
    m_checking = true;
    bool ok = false;
    ScheduledNotificationsFile::Plan plan = m_file.Load(&ok);
    // After a failed load the previous plan stays in use. An empty one would also clear m_handled
    // below, and the entries would be shown again once the file could be read.
    if (ok)
        m_plan = plan;
    if (renewIfDue(m_plan)) {
        // The renewed plan replaces the file; read it back before going on.
        m_plan = m_file.Load();
    }

    QSet<QString> ids;
    for (const auto& entry : std::as_const(m_plan.Entries))
        ids.insert(entry.Id);
    bool stateChanged = false;
    // Forgets ids that left the plan, so the state file does not grow with every plan.
    for (auto it = m_handled.begin(); it != m_handled.end();) {
        if (!ids.contains(*it)) {
            it = m_handled.erase(it);
            stateChanged = true;
        } else {
            ++it;
        }
    }

    const qint64 now = NowMs();
    std::optional<qint64> wake;
    bool failed = false;
    auto wakeAt = [&wake](qint64 at) { wake = wake ? std::min(*wake, at) : at; };
    QList<ScheduledNotificationsFile::Entry> due = m_plan.Entries;
    // Oldest first when several are due; entries with equal times keep their order in the plan.
    std::stable_sort(due.begin(), due.end(),
                     [](const auto& a, const auto& b) { return a.AtUtcMs < b.AtUtcMs; });
    for (const auto& entry : std::as_const(due)) {
        if (m_handled.contains(entry.Id))
            continue;
        if (entry.AtUtcMs > now) {
            wakeAt(entry.AtUtcMs);
            continue;
        }
        // With the limit of an hour, an entry for 08:00 is still shown at 08:40 but dropped at
        // 09:00.
        if (now - entry.AtUtcMs >= LateLimitMs) {
            qCInfo(lcAgent).noquote()
                << "[!] Dropped a notification planned for"
                << QDateTime::fromMSecsSinceEpoch(entry.AtUtcMs).toString(Qt::ISODate)
                << "- it is more than an hour late";
        } else if (!failed && deliver(entry)) {
            // shown
        } else {
            // After one failure the rest are not tried in this round, since each attempt can block
            // for seconds. They stay out of m_handled and so remain due, while entries past the
            // limit are still dropped.
            failed = true;
            continue;
        }
        // Reached by shown and dropped entries alike; neither comes up again.
        m_handled.insert(entry.Id);
        stateChanged = true;
    }
    if (failed)
        wakeAt(now + RetryMs);

    // The last planned day of quotes begins: look then whether the plan needs renewing.
    const qint64 lastQuote = lastQuoteTime(m_plan);
    if (lastQuote > 0 && m_options.renew) {
        // A last quote on 20 March at 09:00 gives a wake-up at 00:00 local time that day, when
        // renewIfDue() first finds the last day reached. A midnight already past sets no wake-up,
        // as this check has made the attempt.
        const QDateTime dayStart(QDateTime::fromMSecsSinceEpoch(lastQuote).date(), QTime(0, 0));
        const qint64 renewAt = dayStart.toMSecsSinceEpoch();
        if (renewAt > now)
            wakeAt(renewAt);
    }

    // The state file lies in the watched folder, so saving it brings on another check. Saving only
    // after a change lets that second check end quietly instead of starting an endless round.
    if (stateChanged)
        saveState();
    // Back to the real clock: with an offset of one hour ahead, a wake-up at 10:00 agent time is
    // set for 09:00.
    if (wake)
        m_timer.StartAt(*wake - m_options.clockOffsetMs);
    else
        m_timer.Stop();
    m_checking = false;
}

bool NotificationAgent::renewIfDue(const ScheduledNotificationsFile::Plan& plan)
{
    const qint64 lastQuote = lastQuoteTime(plan);
    if (!m_options.renew || lastQuote == 0)
        return false;
    const QDate today = QDateTime::fromMSecsSinceEpoch(NowMs()).date();
    const QDate lastDay = QDateTime::fromMSecsSinceEpoch(lastQuote).date();
    // The app re-plans at each start; a plan whose last day has come means it has not been
    // opened for almost two weeks.
    if (today < lastDay || m_renewedOn == today)
        return false;
    // Set before the outcome is known and saved either way, so there is one attempt a day even
    // when it fails or the agent restarts.
    m_renewedOn = today;
    const bool renewed = m_options.renew();
    if (renewed)
        qCInfo(lcAgent).noquote() << "[#] Renewed the notification plan for two more weeks";
    saveState();
    return renewed;
}

bool NotificationAgent::deliver(const ScheduledNotificationsFile::Entry& entry)
{
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected()) {
        reportUnavailable(QStringLiteral("no session bus"));
        return false;
    }
    // Asked once and remembered until the server changes or a call fails.
    if (!m_markup) {
        const QDBusReply<QStringList> capabilities =
            bus.call(QDBusMessage::createMethodCall(Service, ObjectPath, Service,
                                                    QStringLiteral("GetCapabilities")),
                     QDBus::Block, 5000);
        if (!capabilities.isValid()) {
            reportUnavailable(capabilities.error().message());
            return false;
        }
        m_markup = capabilities.value().contains(QStringLiteral("body-markup"));
    }
    const Notification& n = entry.Content;
    QDBusMessage call =
        QDBusMessage::createMethodCall(Service, ObjectPath, Service, QStringLiteral("Notify"));
    // The urgency has to travel as a D-Bus byte; a plain int would be sent as another type.
    const QVariantMap hints{{QStringLiteral("desktop-entry"), QStringLiteral("tovi")},
                            {QStringLiteral("urgency"), QVariant::fromValue(uchar(1))}};
    // The arguments must keep this order and these integer types to match the Notify signature.
    // The 0 asks for a new notification instead of replacing one, and -1 leaves its time on screen
    // to the server.
    call << QStringLiteral("Tovi") << uint(0) << QStringLiteral("tovi") << n.Title
         << BodyFor(n.Body, *m_markup) << QStringList{DefaultAction, QStringLiteral("Deschide")}
         << hints << int(-1);
    // Waiting for the reply gives the id before this thread handles a tap or close signal for it.
    const QDBusReply<uint> reply = bus.call(call, QDBus::Block, 5000);
    if (!reply.isValid()) {
        reportUnavailable(reply.error().message());
        return false;
    }
    m_reportedUnavailable = false;
    // Keeps the stored text, without escapes or line breaks put in, because that is what the app
    // receives on a tap.
    m_shown.insert(reply.value(), {n.Channel, n.Body});
    return true;
}

void NotificationAgent::reportUnavailable(const QString& why)
{
    // The service that answers next may be another one, so its capabilities are asked again. The
    // flag below limits the warning to one per outage, as retries keep failing until a delivery
    // succeeds.
    m_markup.reset();
    if (m_reportedUnavailable)
        return;
    m_reportedUnavailable = true;
    qCWarning(lcAgent).noquote()
        << QStringLiteral("[!] No desktop notification service (%1); the plan is kept for when "
                          "there is one")
               .arg(why);
}

void NotificationAgent::onActionInvoked(uint id, const QString& actionKey)
{
    // The server's signals can concern other programs' notifications; an id not shown by this
    // agent is ignored.
    const auto it = m_shown.constFind(id);
    if (it == m_shown.constEnd() || actionKey != DefaultAction)
        return;
    // Copied because the erase below destroys the entry the iterator points to.
    const TappedNotification tapped = *it;
    m_shown.erase(it);
    QDBusConnection::sessionBus().call(
        QDBusMessage::createMethodCall(Service, ObjectPath, Service,
                                       QStringLiteral("CloseNotification"))
            << id,
        QDBus::NoBlock);
    openApp(tapped);
}

void NotificationAgent::onNotificationClosed(uint id, uint)
{
    // An entry already taken by a tap is simply not found here.
    m_shown.remove(id);
}

void NotificationAgent::openApp(const TappedNotification& tapped) const
{
    // These names must match the options in DesktopLaunch, which reads the tap back from the
    // command line.
    QStringList arguments{QStringLiteral("--notification-channel"), tapped.Channel,
                          QStringLiteral("--notification-text"), tapped.Text};
    if (!m_options.dataFolderArgument.isEmpty())
        arguments << QStringLiteral("--data-dir") << m_options.dataFolderArgument;
    if (!QProcess::startDetached(m_options.appPath, arguments))
        qCWarning(lcAgent).noquote() << "[!] Could not open" << m_options.appPath;
}

void NotificationAgent::loadState()
{
    QFile file(QDir(m_options.dataFolder).filePath(StateFileName));
    if (!file.open(QIODevice::ReadOnly))
        return;
    // A missing or unreadable state leaves nothing handled and no renewal date, as on a first run.
    const QJsonObject root = QJsonDocument::fromJson(file.readAll()).object();
    for (const QJsonValue& id : root.value(u"handled").toArray())
        m_handled.insert(id.toString());
    m_renewedOn = QDate::fromString(root.value(u"renewedOn").toString(), Qt::ISODate);
}

void NotificationAgent::saveState() const
{
    QJsonArray handled;
    for (const QString& id : m_handled)
        handled.append(id);
    // Written beside the old file and swapped in by commit(), so an interrupted save leaves the
    // previous state whole.
    QSaveFile file(QDir(m_options.dataFolder).filePath(StateFileName));
    if (!file.open(QIODevice::WriteOnly))
        return;
    file.write(
        QJsonDocument(QJsonObject{{QStringLiteral("handled"), handled},
                                  {QStringLiteral("renewedOn"), m_renewedOn.toString(Qt::ISODate)}})
            .toJson(QJsonDocument::Compact));
    file.commit();
}

} // namespace platform
