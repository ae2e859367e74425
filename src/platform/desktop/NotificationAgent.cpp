/*
 * Shows planned notifications through the desktop's D-Bus notification service at the time they
 * fall due, and opens the app when one is clicked. Timer, file watcher, wake from sleep, a newly
 * registered server and closed notifications lead to check(), which reads the plan, delivers what
 * is due and either sets the timer again or lets the agent end. The folder's lock has to be held
 * before the saved state is read, since the ids in m_handled keep one agent from repeating what
 * another has shown. Once m_finished is set, check() does nothing.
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
#include <QTimer>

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
        // Entries need not be in time order, so the latest quote is searched for rather than taken
        // from the end.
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
    connect(&m_timer, &WallClockTimer::fired, this, &NotificationAgent::check);
    connect(&m_watcher, &QFileSystemWatcher::directoryChanged, this, [this] {
        // QFileSystemWatcher drops a file that was removed or replaced, so the path is added again
        // before the new plan is read.
        watchPlan();
        check();
    });
    connect(&m_watcher, &QFileSystemWatcher::fileChanged, this, [this] {
        watchPlan();
        check();
    });
}

NotificationAgent::~NotificationAgent() = default;

// The agent's clock, which may run apart from the system's. With an offset of 3,600,000 ms, an
// entry for 10:00 is due when the system says 09:00; check() subtracts the offset again when it
// sets the timer.
qint64 NotificationAgent::NowMs() const
{
    return QDateTime::currentMSecsSinceEpoch() + m_options.clockOffsetMs;
}

QString NotificationAgent::BodyFor(const QString& stored, bool markup)
{
    QString body = stored;
    if (markup) {
        // The ampersand goes first: after the others it would turn "&lt;" into "&amp;lt;". With
        // markup, "a < b@c" becomes "a &lt; b", a line break and "c".
        body.replace(u'&', QStringLiteral("&amp;"));
        body.replace(u'<', QStringLiteral("&lt;"));
        body.replace(u'>', QStringLiteral("&gt;"));
    }
    body.replace(u'@', u'\n');
    return body;
}

// Looks at the plan alone, without the lock or the handled ids, so an immediate entry counts until
// it is LateLimitMs old or leaves the plan.
bool NotificationAgent::HasShownAtOnceWaiting(const QString& dataFolder, qint64 nowMs)
{
    const ScheduledNotificationsFile file(dataFolder);
    if (!QFileInfo::exists(file.Path()))
        return false;
    const auto plan = file.Load();
    return std::any_of(plan.Entries.begin(), plan.Entries.end(), [nowMs](const auto& entry) {
        return entry.Immediate && nowMs - entry.AtUtcMs < LateLimitMs;
    });
}

// Returns false when the lock was not obtained. The check() at the end can already find nothing to
// do and emit finished() before this returns true, so a listener has to be connected beforehand.
bool NotificationAgent::Start()
{
    if (!serve())
        return false;
    watchPlan();

    QDBusConnection bus = QDBusConnection::sessionBus();
    if (bus.isConnected()) {
        // The bus going away ends the session this agent serves: an agent of the next one
        // takes over.
        bus.connect(QString(), QStringLiteral("/org/freedesktop/DBus/Local"),
                    QStringLiteral("org.freedesktop.DBus.Local"), QStringLiteral("Disconnected"),
                    this, SLOT(onBusDisconnected()));
        // Only the notification server's own signals count.
        bus.connect(Service, ObjectPath, Service, QStringLiteral("ActionInvoked"), this,
                    SLOT(onActionInvoked(uint, QString)));
        bus.connect(Service, ObjectPath, Service, QStringLiteral("NotificationClosed"), this,
                    SLOT(onNotificationClosed(uint, uint)));
        m_serverWatcher = std::make_unique<QDBusServiceWatcher>(
            Service, bus, QDBusServiceWatcher::WatchForRegistration);
        // Another server may have other capabilities, so the remembered markup answer is dropped;
        // entries that failed for want of a server are tried at once instead of at the next retry.
        connect(m_serverWatcher.get(), &QDBusServiceWatcher::serviceRegistered, this, [this] {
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

// Takes the lock and then loads the state. Used at the start and again by leaveWhenIdle(), which
// gives the lock up before its last look.
bool NotificationAgent::serve()
{
    switch (m_lock.Take(m_options.session)) {
    case AgentLock::Outcome::Taken:
        // What the agent before this one showed is known only from here on.
        loadState();
        return true;
    case AgentLock::Outcome::HeldInThisSession:
        return false;
    case AgentLock::Outcome::Failed:
        break;
    }
    qCWarning(lcAgent).noquote() << "[!] Could not take" << m_lock.Path()
                                 << "- another agent keeps it";
    return false;
}

void NotificationAgent::Stop(const QString& why)
{
    if (m_finished)
        return;
    qCInfo(lcAgent).noquote() << "[#] Ending:" << why;
    m_finished = true;
    m_timer.Stop();
    m_watcher.disconnect(this);
    // The state is written while the lock is still held, so that the next agent to take it reads
    // the finished list.
    saveState();
    m_lock.Release();
    Q_EMIT finished();
}

void NotificationAgent::onBusDisconnected()
{
    Stop(QStringLiteral("the session bus is gone"));
}

// An entry counts if it was not handled yet and, being a quote, if quotes are wanted; entries of
// other channels ignore that setting.
bool NotificationAgent::counts(const ScheduledNotificationsFile::Entry& entry,
                               bool quotesWanted) const
{
    return !m_handled.contains(entry.Id) &&
           (quotesWanted || entry.Content.Channel != QuotesChannel);
}

bool NotificationAgent::somethingToShow()
{
    const bool wanted = !m_options.quotesWanted || m_options.quotesWanted();
    const qint64 now = NowMs();
    const auto plan = m_file.Load();
    // A future entry gives a negative difference and so counts as well: the question is whether
    // there is work now or later. The plan is read afresh, not taken from m_plan.
    return std::any_of(plan.Entries.begin(), plan.Entries.end(), [&](const auto& entry) {
        return counts(entry, wanted) && now - entry.AtUtcMs < LateLimitMs;
    });
}

void NotificationAgent::leaveWhenIdle()
{
    m_lock.Release();
    // A plan written while this agent was deciding to leave had an agent started for it,
    // which gave way to this one: one more look, now that the folder is free.
    if (somethingToShow() && serve()) {
        check();
        return;
    }
    qCInfo(lcAgent).noquote() << "[#] Nothing left to show: ending";
    m_finished = true;
    m_timer.Stop();
    m_watcher.disconnect(this);
    Q_EMIT finished();
}

void NotificationAgent::watchPlan()
{
    // The plan file is replaced on each save: watch the folder, and the file while it exists.
    if (!m_watcher.directories().contains(m_options.dataFolder))
        m_watcher.addPath(m_options.dataFolder);
    // A path that does not exist cannot be watched; until the file appears, the watch on the
    // folder reports its creation.
    if (QFileInfo::exists(m_file.Path()) && !m_watcher.files().contains(m_file.Path()))
        m_watcher.addPath(m_file.Path());
}

// The signal comes with true before the sleep and with false after waking.
void NotificationAgent::onPrepareForSleep(bool sleeping)
{
    if (!sleeping)
        check();
}

void NotificationAgent::check()
{
    // Keeps a call that comes in during a pass from delivering the same entries a second time.
    if (m_checking || m_finished)
        return;
    if (!QFileInfo(m_options.dataFolder).isDir()) {
        Stop(QStringLiteral("the data folder is gone"));
        return;
    }
    m_checking = true;
    bool ok = false;
    // When loading fails, m_plan keeps the last plan that was read, and the pass goes on with
    // that.
    ScheduledNotificationsFile::Plan plan = m_file.Load(&ok);
    if (ok)
        m_plan = plan;
    // Settings that want no quotes leave the plan's quotes unshown, whatever the plan says.
    const bool wanted = !m_options.quotesWanted || m_options.quotesWanted();
    if (wanted && renewIfDue(m_plan)) {
        // The renewed plan replaces the file; read it back before going on.
        m_plan = m_file.Load();
    }

    // Handled ids that left the plan are forgotten, which keeps the state file from growing with
    // each new plan.
    QSet<QString> ids;
    for (const auto& entry : std::as_const(m_plan.Entries))
        ids.insert(entry.Id);
    bool stateChanged = false;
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
    // Keeps the earliest moment asked for: 900, then 700, then 800 leaves 700.
    auto wakeAt = [&wake](qint64 at) { wake = wake ? std::min(*wake, at) : at; };
    QList<ScheduledNotificationsFile::Entry> due = m_plan.Entries;
    // Oldest first, with entries of the same time left in the plan's order.
    std::stable_sort(due.begin(), due.end(),
                     [](const auto& a, const auto& b) { return a.AtUtcMs < b.AtUtcMs; });
    for (const auto& entry : std::as_const(due)) {
        if (!counts(entry, wanted))
            continue;
        if (entry.AtUtcMs > now) {
            wakeAt(entry.AtUtcMs);
            continue;
        }
        // Too late an entry is marked handled without being shown. After one failed delivery the
        // rest of the pass makes no further attempts, as each could block for seconds, but old
        // entries are still dropped.
        if (now - entry.AtUtcMs >= LateLimitMs) {
            qCInfo(lcAgent).noquote()
                << "[!] Dropped a notification planned for"
                << QDateTime::fromMSecsSinceEpoch(entry.AtUtcMs).toString(Qt::ISODate)
                << "- it is more than an hour late";
        } else if (!failed && deliver(entry)) {
            // shown
        } else {
            // The entry stays out of m_handled, so the retry finds it again.
            failed = true;
            continue;
        }
        m_handled.insert(entry.Id);
        stateChanged = true;
    }
    if (failed)
        wakeAt(now + RetryMs);

    // The last planned day of quotes begins: look then whether the plan needs renewing.
    const qint64 lastQuote = lastQuoteTime(m_plan);
    if (wanted && lastQuote > 0 && m_options.renew) {
        // With the last quote on the 14th at 09:00, this wakes the agent on the 14th at 00:00
        // local time, when renewIfDue() first finds the plan due.
        const QDateTime dayStart(QDateTime::fromMSecsSinceEpoch(lastQuote).date(), QTime(0, 0));
        const qint64 renewAt = dayStart.toMSecsSinceEpoch();
        if (renewAt > now)
            wakeAt(renewAt);
    }

    // Saved before leaveWhenIdle() can release the lock. The write touches the watched folder and
    // so brings another check(), which changes nothing and saves nothing, so it ends there.
    if (stateChanged)
        saveState();
    // Cleared before leaveWhenIdle(), which may call check() again and would otherwise get no
    // pass.
    m_checking = false;
    if (wake) {
        m_lingerUntil.reset();
    } else if (!m_shown.isEmpty()) {
        // Nothing more to show, but what is on screen may still be clicked, for a while.
        if (!m_lingerUntil)
            m_lingerUntil = now + ClickWaitMs;
        // The deadline is set once and not moved by later checks; when it has passed, wake stays
        // empty and the agent ends.
        if (*m_lingerUntil > now)
            wake = *m_lingerUntil;
    }
    if (!wake) {
        leaveWhenIdle();
        return;
    }
    m_timer.StartAt(*wake - m_options.clockOffsetMs);
}

bool NotificationAgent::renewIfDue(const ScheduledNotificationsFile::Plan& plan)
{
    if (!m_options.renew)
        return false;
    const qint64 lastQuote = lastQuoteTime(plan);
    const QDate today = QDateTime::fromMSecsSinceEpoch(NowMs()).date();
    // The app re-plans at each start; a plan whose last day has come means it has not been
    // opened for almost two weeks. Settings that want quotes with none planned want a plan
    // too.
    const bool due = lastQuote == 0 || today >= QDateTime::fromMSecsSinceEpoch(lastQuote).date();
    // One attempt a day, successful or not. The date is saved with the state, so an agent started
    // later that day does not try again either.
    if (!due || m_renewedOn == today)
        return false;
    m_renewedOn = today;
    const bool renewed = m_options.renew();
    if (renewed)
        qCInfo(lcAgent).noquote() << "[#] Renewed the notification plan for two more weeks";
    saveState();
    return renewed;
}

// True once the server has answered with an id. Both calls block, for up to 5 seconds each.
bool NotificationAgent::deliver(const ScheduledNotificationsFile::Entry& entry)
{
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected()) {
        reportUnavailable(QStringLiteral("no session bus"));
        return false;
    }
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
    // The urgency has to travel as a byte; a plain int would go out as another D-Bus type.
    const QVariantMap hints{{QStringLiteral("desktop-entry"), QStringLiteral("tovi")},
                            {QStringLiteral("urgency"), QVariant::fromValue(uchar(1))}};
    // The 0 asks for a new notification instead of replacing one, and -1 leaves the display time
    // to the server.
    call << QStringLiteral("Tovi") << uint(0) << QStringLiteral("tovi") << n.Title
         << BodyFor(n.Body, *m_markup) << QStringList{DefaultAction, QStringLiteral("Deschide")}
         << hints << int(-1);
    const QDBusReply<uint> reply = bus.call(call, QDBus::Block, 5000);
    if (!reply.isValid()) {
        reportUnavailable(reply.error().message());
        return false;
    }
    m_reportedUnavailable = false;
    // Keeps the stored text, not the escaped body, because openApp() hands it to the app.
    m_shown.insert(reply.value(), {n.Channel, n.Body});
    return true;
}

// Warns once per outage: the flag is cleared by the next successful delivery. Forgetting the
// markup answer makes the next attempt ask the server again.
void NotificationAgent::reportUnavailable(const QString& why)
{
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
    const auto it = m_shown.constFind(id);
    if (it == m_shown.constEnd() || actionKey != DefaultAction)
        return;
    // Copied before the erase, which invalidates the iterator. With the id gone, the close signal
    // that follows finds nothing to remove and starts no check of its own.
    const TappedNotification tapped = *it;
    m_shown.erase(it);
    // Whatever else may be shown, the click is answered first.
    QTimer::singleShot(0, this, &NotificationAgent::check);
    QDBusConnection::sessionBus().call(
        QDBusMessage::createMethodCall(Service, ObjectPath, Service,
                                       QStringLiteral("CloseNotification"))
            << id,
        QDBus::NoBlock);
    openApp(tapped);
}

void NotificationAgent::onNotificationClosed(uint id, uint)
{
    // Ids this agent did not show remove nothing and are ignored. When the last one closes,
    // check() can end the wait for clicks early.
    if (m_shown.remove(id) && m_shown.isEmpty())
        check();
}

void NotificationAgent::openApp(const TappedNotification& tapped) const
{
    QStringList arguments{QStringLiteral("--notification-channel"), tapped.Channel,
                          QStringLiteral("--notification-text"), tapped.Text};
    if (!m_options.dataFolderArgument.isEmpty())
        arguments << QStringLiteral("--data-dir") << m_options.dataFolderArgument;
    // Started detached, so the app lives on when the agent ends.
    if (!QProcess::startDetached(m_options.appPath, arguments))
        qCWarning(lcAgent).noquote() << "[!] Could not open" << m_options.appPath;
}

void NotificationAgent::loadState()
{
    QFile file(QDir(m_options.dataFolder).filePath(StateFileName));
    if (!file.open(QIODevice::ReadOnly))
        return;
    // Unreadable JSON gives an empty object: no handled ids and an invalid date, which equals no
    // day and so does not hold back a renewal.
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
    // QSaveFile puts the new content in place on commit(), so a reader finds the old state or the
    // new one, not half of it.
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
