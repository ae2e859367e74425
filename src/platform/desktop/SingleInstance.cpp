/*
 * Lets two starts of the app meet on a local socket whose name is derived from the data folder. A
 * start calls HandOver() first, which sends one line of JSON and waits for an answer; when that
 * returns false, it calls Listen() and becomes the receiving side. There onConnection() parses the
 * line, answers it and passes the request on through activated().
 */
#include "SingleInstance.h"

#include <QCryptographicHash>
#include <QDir>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLocalSocket>
#include <QStandardPaths>

namespace platform {

namespace {
constexpr int TimeoutMs = 1500;
constexpr qint64 MaxMessageBytes = 1 << 20;
} // namespace

SingleInstance::SingleInstance(const QString& dataFolder, QObject* parent)
    : QObject(parent)
    , m_name(ServerName(dataFolder))
    , m_server(this)
{
    connect(&m_server, &QLocalServer::newConnection, this, &SingleInstance::onConnection);
}

QString SingleInstance::ServerName(const QString& dataFolder)
{
    // The canonical path resolves links and relative parts, so different spellings of one folder
    // give one name. The folder has to exist, as the path is empty otherwise.
    const QByteArray folder = QDir(dataFolder).canonicalPath().toUtf8();
    const QString name =
        QStringLiteral("tovi-") +
        QString::fromLatin1(
            QCryptographicHash::hash(folder, QCryptographicHash::Sha1).toHex().left(16));
    // In the user's own runtime folder, so that nobody else can put a socket in its place.
    const QString runtime = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    return runtime.isEmpty() ? name : QDir(runtime).filePath(name);
}

bool SingleInstance::HandOver(const std::optional<TappedNotification>& tapped)
{
    QLocalSocket socket;
    socket.connectToServer(m_name);
    if (!socket.waitForConnected(TimeoutMs))
        return false;
    QJsonObject message;
    if (tapped) {
        message.insert(QStringLiteral("channel"), tapped->Channel);
        message.insert(QStringLiteral("text"), tapped->Text);
    }
    // Compact JSON holds no line break, so the newline marks the end of the message for
    // canReadLine() on the other side.
    socket.write(QJsonDocument(message).toJson(QJsonDocument::Compact) + '\n');
    socket.waitForBytesWritten(TimeoutMs);
    // The first instance answers once it has taken the request.
    const bool taken = socket.waitForReadyRead(TimeoutMs);
    socket.disconnectFromServer();
    return taken;
}

bool SingleInstance::Listen()
{
    m_server.setSocketOptions(QLocalServer::UserAccessOption);
    if (m_server.listen(m_name))
        return true;
    // A socket left by an instance that crashed.
    QLocalServer::removeServer(m_name);
    return m_server.listen(m_name);
}

void SingleInstance::onConnection()
{
    while (QLocalSocket* socket = m_server.nextPendingConnection()) {
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        connect(socket, &QLocalSocket::readyRead, this, [this, socket] {
            if (socket->bytesAvailable() > MaxMessageBytes) {
                socket->abort();
                return;
            }
            // A message may arrive in pieces; the next readyRead looks again.
            if (!socket->canReadLine())
                return;
            const QJsonObject message = QJsonDocument::fromJson(socket->readLine()).object();
            // Stays empty for a plain start, whose message is {}.
            std::optional<TappedNotification> tapped;
            if (message.contains(u"channel"))
                tapped = TappedNotification{message.value(u"channel").toString(),
                                            message.value(u"text").toString()};
            socket->write("ok\n");
            socket->flush();
            Q_EMIT activated(tapped);
        });
    }
}

} // namespace platform
