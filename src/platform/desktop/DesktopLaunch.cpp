/*
 * Settles at start whether this process goes on or leaves the work to one already running. The
 * command line is read for a tapped notification, which goes to the running instance if there is
 * one; otherwise this process listens for later starts. Each later start then reports its tap, if
 * it had one, and raises the window.
 */
#include "DesktopLaunch.h"

#include <QCommandLineParser>
#include <QWindow>

namespace platform {

namespace {
const QString ChannelOption = QStringLiteral("notification-channel");
const QString TextOption = QStringLiteral("notification-text");

std::optional<TappedNotification> tappedFrom(const QCommandLineParser& parser)
{
    if (!parser.isSet(ChannelOption))
        return std::nullopt;
    return TappedNotification{parser.value(ChannelOption), parser.value(TextOption)};
}
} // namespace

QList<QCommandLineOption> DesktopLaunch::Options()
{
    return {{ChannelOption, QStringLiteral("Opened from a notification of CHANNEL."),
             QStringLiteral("CHANNEL")},
            {TextOption, QStringLiteral("The text of that notification."), QStringLiteral("TEXT")}};
}

DesktopLaunch::DesktopLaunch(const QCommandLineParser& parser, const QString& dataFolder,
                             const QString& dataFolderArgument, QObject* parent)
    : QObject(parent)
    , m_instance(dataFolder)
    , m_notifications({dataFolder, tappedFrom(parser), [dataFolderArgument] {
                           DesktopNotifications::StartAgent(dataFolderArgument);
                       }})
{
    // Listening starts only when nobody took the start over, so a second process never competes
    // for the role of the first.
    m_handedOver = m_instance.HandOver(tappedFrom(parser));
    if (!m_handedOver)
        m_instance.Listen();
    connect(&m_instance, &SingleInstance::activated, this,
            [this](const std::optional<TappedNotification>& tapped) {
                if (tapped)
                    m_notifications.Tapped(*tapped);
            });
}

void DesktopLaunch::BringForward(QWindow& window)
{
    // The window is the connection's context, so the captured reference is not used after the
    // window is destroyed.
    connect(&m_instance, &SingleInstance::activated, &window, [&window] {
        // Clears only the minimized flag; a maximized window comes back maximized.
        window.setWindowStates(window.windowStates() & ~Qt::WindowMinimized);
        window.show();
        window.raise();
        window.requestActivate();
    });
}

} // namespace platform
