/*
 * Plays the desktop's notification service inside the test process. Once Register has put the
 * object on the session bus, a Notify call from another process arrives as a slot call and adds to
 * shown, and a close request adds to closed. Click goes the other way, as a signal sent out over
 * the bus. Incoming calls are handled by this thread's event loop, so a test sees new entries
 * after it has let that loop run.
 */
#pragma once

#include <QDBusConnection>
#include <QObject>
#include <QStringList>
#include <QVariantMap>

// A notification server for the tests: takes the freedesktop name on the session bus,
// keeps what it is asked to show and can play the user clicking a notification.
class FakeNotificationServer : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.Notifications")

public:
    struct Shown {
        uint id;
        QString appName;
        QString icon;
        QString summary;
        QString body;
        QStringList actions;
        QVariantMap hints;
    };

    bool Register()
    {
        QDBusConnection bus = QDBusConnection::sessionBus();
        // The object is exported before the name is taken, so a client that reacts to the name
        // appearing finds the methods already there. If the export fails, the name is not
        // requested.
        return bus.registerObject(QStringLiteral("/org/freedesktop/Notifications"), this,
                                  QDBusConnection::ExportAllSlots |
                                      QDBusConnection::ExportAllSignals) &&
               bus.registerService(QStringLiteral("org.freedesktop.Notifications"));
    }
    void Unregister()
    {
        QDBusConnection bus = QDBusConnection::sessionBus();
        bus.unregisterService(QStringLiteral("org.freedesktop.Notifications"));
        bus.unregisterObject(QStringLiteral("/org/freedesktop/Notifications"));
    }
    void Click(uint id) { Q_EMIT ActionInvoked(id, QStringLiteral("default")); }

    QList<Shown> shown;
    QList<uint> closed;

public Q_SLOTS:
    uint Notify(const QString& appName, uint, const QString& icon, const QString& summary,
                const QString& body, const QStringList& actions, const QVariantMap& hints, int)
    {
        // The first id is 1, and ids start again at 1 when shown is cleared. The unnamed second
        // argument is ignored, so every call adds an entry.
        const uint id = uint(shown.size()) + 1;
        shown.append({id, appName, icon, summary, body, actions, hints});
        return id;
    }
    QStringList GetCapabilities()
    {
        return {QStringLiteral("body"), QStringLiteral("body-markup"), QStringLiteral("actions")};
    }
    void CloseNotification(uint id) { closed.append(id); }
    QString GetServerInformation(QString& vendor, QString& version, QString& specVersion)
    {
        vendor = QStringLiteral("Tovi tests");
        version = QStringLiteral("1");
        specVersion = QStringLiteral("1.2");
        return QStringLiteral("fake");
    }

Q_SIGNALS:
    void ActionInvoked(uint id, const QString& actionKey);
    void NotificationClosed(uint id, uint reason);
};
