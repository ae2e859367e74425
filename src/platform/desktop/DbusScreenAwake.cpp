/*
 * Asks the session's screen saver service to hold off and keeps the cookie it answers with, which
 * serves both as the on/off state and as the key for lifting the hold.
 */
#include "DbusScreenAwake.h"

#include <QDBusConnection>
#include <QDBusInterface>
#include <QDBusReply>

namespace platform {

namespace {
const QString Service = QStringLiteral("org.freedesktop.ScreenSaver");
const QString Path = QStringLiteral("/org/freedesktop/ScreenSaver");

QDBusInterface screenSaver()
{
    return QDBusInterface(Service, Path, Service, QDBusConnection::sessionBus());
}
} // namespace

DbusScreenAwake::~DbusScreenAwake()
{
    // Gives back a hold still in place; with a cookie of 0 this does nothing.
    KeepScreenOn(false);
}

void DbusScreenAwake::KeepScreenOn(bool on)
{
    if (on == IsKeptOn() || !QDBusConnection::sessionBus().isConnected())
        return;
    QDBusInterface saver = screenSaver();
    if (!saver.isValid())
        return;
    if (on) {
        const QDBusReply<quint32> cookie = saver.call(
            QStringLiteral("Inhibit"), QStringLiteral("Tovi"), QStringLiteral("Citești un citat"));
        // A failed call leaves the cookie at 0, so a later request tries again.
        if (cookie.isValid())
            m_cookie = cookie.value();
    } else {
        saver.call(QStringLiteral("UnInhibit"), m_cookie);
        m_cookie = 0;
    }
}

} // namespace platform
