#pragma once

#include "platform/Notifications.h"

#include <QLocalServer>
#include <QObject>

#include <optional>

namespace platform {

// One running app per data folder: a second start hands its request (bring the window
// forward, and maybe the notification it was opened from) to the first one and leaves.
// Only the same user can reach the socket.
class SingleInstance : public QObject {
    Q_OBJECT

public:
    explicit SingleInstance(const QString& dataFolder, QObject* parent = nullptr);

    // True when another instance runs and took the request: this one should end.
    bool HandOver(const std::optional<TappedNotification>& tapped);
    // Otherwise, listen for later starts.
    bool Listen();

    static QString ServerName(const QString& dataFolder);

Q_SIGNALS:
    void activated(const std::optional<platform::TappedNotification>& tapped);

private:
    void onConnection();

    QString m_name;
    QLocalServer m_server; // a child, so that it moves with this object to another thread
};

} // namespace platform
