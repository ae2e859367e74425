/*
 * Stores the plan of channels and notifications as one compact JSON object and reads it back. The
 * helpers at the top convert one channel or entry each way, so a key must be spelled the same in
 * both directions. Load and Save take no lock themselves; Update wraps the pair in a lock file,
 * and is the way to change a plan that another process may be changing too. Reading is lenient:
 * missing fields get defaults, and an entry without an id or a time is dropped.
 */
#include "ScheduledNotificationsFile.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLockFile>
#include <QSaveFile>
#include <QUuid>

namespace platform {

using namespace Qt::StringLiterals;

namespace {

QJsonObject channelToJson(const NotificationChannel& c)
{
    QJsonArray pattern;
    // JSON numbers are doubles, which hold whole numbers exactly up to 2^53.
    for (qint64 v : c.VibrationPattern)
        pattern.append(double(v));
    return {{u"id"_s, c.Id},
            {u"name"_s, c.Name},
            {u"description"_s, c.Description},
            {u"importance"_s, c.Importance},
            {u"showsBadge"_s, c.ShowsBadge},
            {u"lights"_s, c.EnableLights},
            {u"vibrates"_s, c.EnableVibration},
            {u"highPriority"_s, c.HighPriority},
            {u"lockScreenVisibility"_s, c.LockScreenVisibility},
            {u"vibrationPattern"_s, pattern}};
}

NotificationChannel channelFromJson(const QJsonObject& o)
{
    NotificationChannel c;
    c.Id = o.value(u"id").toString();
    c.Name = o.value(u"name").toString();
    c.Description = o.value(u"description").toString();
    // The fallbacks here and for the badge apply when the key is missing or has another type; the
    // remaining fields fall back to empty, zero or false.
    c.Importance = o.value(u"importance").toInt(3);
    c.ShowsBadge = o.value(u"showsBadge").toBool(true);
    c.EnableLights = o.value(u"lights").toBool();
    c.EnableVibration = o.value(u"vibrates").toBool();
    c.HighPriority = o.value(u"highPriority").toBool();
    c.LockScreenVisibility = o.value(u"lockScreenVisibility").toInt();
    for (const QJsonValue& v : o.value(u"vibrationPattern").toArray())
        c.VibrationPattern.append(qint64(v.toDouble()));
    return c;
}

QJsonObject entryToJson(const ScheduledNotificationsFile::Entry& e)
{
    const Notification& n = e.Content;
    QJsonObject o{{u"id"_s, e.Id},
                  {u"at"_s, double(e.AtUtcMs)},
                  {u"title"_s, n.Title},
                  {u"body"_s, n.Body},
                  {u"channel"_s, n.Channel},
                  {u"wallClock"_s, double(n.DeliveryTime.Raw())},
                  {u"smallIcon"_s, n.SmallIcon},
                  {u"largeIcon"_s, n.LargeIcon},
                  {u"reschedule"_s, n.Reschedule},
                  {u"immediate"_s, e.Immediate}};
    // Written only when set, so that reading can tell "no badge number" from a badge of 0: the
    // key's presence decides, not its value.
    if (n.BadgeNumber)
        o.insert(u"badge"_s, *n.BadgeNumber);
    return o;
}

std::optional<ScheduledNotificationsFile::Entry> entryFromJson(const QJsonObject& o)
{
    // These two fields have no usable default: an entry needs a time to be shown at and an id to
    // be known by. Load skips the entry and keeps the rest.
    if (!o.value(u"at").isDouble() || o.value(u"id").toString().isEmpty())
        return std::nullopt;
    ScheduledNotificationsFile::Entry e;
    e.Id = o.value(u"id").toString();
    // Present-day times are around 1.7e12 ms, far below 2^53, so the trip through a double loses
    // nothing.
    e.AtUtcMs = qint64(o.value(u"at").toDouble());
    Notification& n = e.Content;
    n.Title = o.value(u"title").toString();
    n.Body = o.value(u"body").toString();
    n.Channel = o.value(u"channel").toString();
    n.DeliveryTime = core::DateTime::FromRaw(quint64(o.value(u"wallClock").toDouble()));
    n.SmallIcon = o.value(u"smallIcon").toString();
    n.LargeIcon = o.value(u"largeIcon").toString();
    if (o.contains(u"badge"))
        n.BadgeNumber = o.value(u"badge").toInt();
    n.Reschedule = o.value(u"reschedule").toBool();
    e.Immediate = o.value(u"immediate").toBool();
    return e;
}

} // namespace

ScheduledNotificationsFile::ScheduledNotificationsFile(const QString& dataFolder)
    : m_path(QDir(dataFolder).filePath(FileName))
{
}

ScheduledNotificationsFile::Entry
ScheduledNotificationsFile::MakeEntry(const Notification& notification, qint64 atUtcMs,
                                      bool immediate)
{
    // Each call draws a new random id, so two entries made from the same notification stay
    // distinct.
    return {QUuid::createUuid().toString(QUuid::WithoutBraces), notification, atUtcMs, immediate};
}

ScheduledNotificationsFile::Plan ScheduledNotificationsFile::Load(bool* ok) const
{
    Plan plan;
    QFile file(m_path);
    if (!file.open(QIODevice::ReadOnly)) {
        // A file that does not exist yet is a normal empty plan and gives true; one that exists
        // but cannot be opened gives false.
        if (ok)
            *ok = !file.exists();
        return plan;
    }
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(file.readAll(), &error);
    if (ok)
        *ok = error.error == QJsonParseError::NoError && document.isObject();
    // After a parse error the document is null and this object is empty, so both loops run zero
    // times and the plan comes back empty.
    const QJsonObject root = document.object();
    for (const QJsonValue& v : root.value(u"channels").toArray())
        plan.Channels.append(channelFromJson(v.toObject()));
    for (const QJsonValue& v : root.value(u"notifications").toArray()) {
        if (std::optional<Entry> entry = entryFromJson(v.toObject()))
            plan.Entries.append(*entry);
    }
    return plan;
}

bool ScheduledNotificationsFile::Save(const Plan& plan) const
{
    QJsonArray channels;
    for (const NotificationChannel& c : plan.Channels)
        channels.append(channelToJson(c));
    QJsonArray entries;
    for (const Entry& e : plan.Entries)
        entries.append(entryToJson(e));
    QSaveFile file(m_path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    // The result is not checked here because QSaveFile remembers a write error: commit then
    // returns false and the previous file stays in place.
    file.write(QJsonDocument(QJsonObject{{u"channels"_s, channels}, {u"notifications"_s, entries}})
                   .toJson(QJsonDocument::Compact));
    return file.commit();
}

// Blocks the caller for up to five seconds while another holder has the lock. False means either
// that the lock was not obtained, and `change` never ran, or that the changed plan could not be
// written. `change` must not call Update itself: the inner call would wait for the outer lock and
// fail.
bool ScheduledNotificationsFile::Update(const std::function<void(Plan&)>& change) const
{
    QLockFile lock(m_path + QStringLiteral(".lock"));
    // A lock older than ten seconds may be taken over by another process, so `change` has to be
    // quick.
    lock.setStaleLockTime(10'000);
    if (!lock.tryLock(5'000))
        return false;
    // Loaded only once the lock is held; a plan read earlier could miss another process's change
    // and overwrite it. The lock is released on return, after Save has finished.
    Plan plan = Load();
    change(plan);
    return Save(plan);
}

} // namespace platform
