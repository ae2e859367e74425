#pragma once

#include "DateTime.h"

#include <QList>
#include <QObject>
#include <QString>

#include <optional>

namespace platform {

// A channel groups the notifications of one kind; the phone lets the user silence each.
struct NotificationChannel {
    QString Id;
    QString Name;
    QString Description;
    int Importance = 3; // none 0, no sound 2, default 3, popup 4
    bool ShowsBadge = true;
    bool EnableLights = false;
    bool EnableVibration = false;
    bool HighPriority = false;
    int LockScreenVisibility = 0; // secret -1, private 0, public 1
    QList<qint64> VibrationPattern;
};

struct Notification {
    QString Title;
    QString Body;
    QString Channel;
    core::DateTime DeliveryTime; // wall-clock time; ignored by ShowNow
    QString SmallIcon;
    QString LargeIcon;
    std::optional<int> BadgeNumber;
    bool Reschedule = false;
};

// The notification the user tapped: its channel and its text as it was handed over.
struct TappedNotification {
    QString Channel;
    QString Text;
};

// The device's local notifications. Scheduled ones are shown at their time even when the
// app is not running; tapping one opens the app, or tells the running app through
// `notificationTapped`.
class Notifications : public QObject {
    Q_OBJECT

public:
    using QObject::QObject;

    // Adds the channel, or replaces the one with its id.
    virtual void RegisterChannel(const NotificationChannel& channel) = 0;
    virtual void CancelAllScheduled() = 0;
    virtual void ShowNow(const Notification& notification) = 0;
    virtual void Schedule(const Notification& notification) = 0;
    // The notification whose tap started this run of the app, if any.
    virtual std::optional<TappedNotification> OpenedFromNotification() const = 0;

    // Changes made from here on are kept back until CommitChanges() hands them over as one,
    // or DropChanges() forgets them: a plan that replaces another is never seen half made.
    // A service that takes each change at once has nothing to keep back.
    virtual void HoldChanges() {}
    // False when what was held could not be stored; none of it then was.
    virtual bool CommitChanges() { return true; }
    virtual void DropChanges() {}

Q_SIGNALS:
    void notificationTapped(const platform::TappedNotification& notification);
};

} // namespace platform
