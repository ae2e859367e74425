#pragma once

#include "DesktopNotifications.h"
#include "SingleInstance.h"

#include <QCommandLineOption>
#include <QList>

class QCommandLineParser;
class QWindow;

namespace platform {

// What a start of the desktop app needs around its notifications: the notification it was
// opened from (the agent passes it on the command line), the single running instance (a
// second start brings the first one's window forward and hands the notification over),
// and the notification service.
class DesktopLaunch : public QObject {
    Q_OBJECT

public:
    static QList<QCommandLineOption> Options();

    // `dataFolderArgument` is the folder the app was told to use, empty for the default.
    DesktopLaunch(const QCommandLineParser& parser, const QString& dataFolder,
                  const QString& dataFolderArgument, QObject* parent = nullptr);

    // True when another instance runs and took this start over: leave at once.
    bool HandedOver() const { return m_handedOver; }
    DesktopNotifications& Notifications() { return m_notifications; }
    // Later starts bring this window forward.
    void BringForward(QWindow& window);

private:
    bool m_handedOver = false;
    SingleInstance m_instance;
    DesktopNotifications m_notifications;
};

} // namespace platform
