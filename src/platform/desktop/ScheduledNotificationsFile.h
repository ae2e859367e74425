#pragma once

#include "platform/Notifications.h"

#include <QList>
#include <QString>

#include <functional>

namespace platform {

// The desktop's store of scheduled notifications: one JSON file in the data folder that the
// app writes and the delivery agent reads. Saves replace the file atomically, under a lock
// file, so the app and the agent never lose each other's changes.
class ScheduledNotificationsFile {
public:
    static inline const QString FileName = QStringLiteral("ScheduledNotifications.json");

    struct Entry {
        QString Id; // unique across plans
        Notification Content;
        qint64 AtUtcMs = 0; // when to show it, in milliseconds since the epoch
        // Shown at once rather than scheduled: cancelling the schedule leaves it alone.
        bool Immediate = false;
    };
    struct Plan {
        QList<NotificationChannel> Channels;
        QList<Entry> Entries;
    };

    explicit ScheduledNotificationsFile(const QString& dataFolder);

    QString Path() const { return m_path; }
    // A missing or unreadable file reads as an empty plan; `ok` tells them apart.
    Plan Load(bool* ok = nullptr) const;
    bool Save(const Plan& plan) const;
    // Reads, changes and writes the plan while holding the lock.
    bool Update(const std::function<void(Plan&)>& change) const;

    static Entry MakeEntry(const Notification& notification, qint64 atUtcMs,
                           bool immediate = false);

private:
    QString m_path;
};

} // namespace platform
