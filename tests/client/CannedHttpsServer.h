#pragma once

#include <QByteArray>
#include <QFile>
#include <QSslCertificate>
#include <QSslKey>
#include <QSslSocket>
#include <QTcpServer>

// A loopback HTTPS server that gives every request the same prepared answer, for the faults
// of a server that misbehaves: an HTML page, a cut-off body, a huge one, or no answer at all.
// It uses the certificate of the test CA, so the app's client trusts it like the real server.
class CannedHttpsServer : public QTcpServer {
public:
    CannedHttpsServer(const QString& certFile, const QString& keyFile)
    {
        QFile cert(certFile);
        QFile key(keyFile);
        if (cert.open(QIODevice::ReadOnly))
            m_certificate = QSslCertificate(&cert, QSsl::Pem);
        if (key.open(QIODevice::ReadOnly))
            m_key = QSslKey(&key, QSsl::Rsa, QSsl::Pem);
        if (m_key.isNull() && key.seek(0))
            m_key = QSslKey(&key, QSsl::Ec, QSsl::Pem);
        listen(QHostAddress::LocalHost);
    }

    QString BaseUrl() const { return QStringLiteral("https://127.0.0.1:%1/").arg(serverPort()); }

    // The bytes sent after each request's head; empty: the server never answers.
    void Answer(QByteArray raw) { m_answer = std::move(raw); }
    static QByteArray Http(int status, const QByteArray& body,
                           const QByteArray& type = "application/json; charset=utf-8")
    {
        return "HTTP/1.1 " + QByteArray::number(status) + " X\r\nContent-Type: " + type +
               "\r\nContent-Length: " + QByteArray::number(body.size()) +
               "\r\nConnection: close\r\n\r\n" + body;
    }
    int Requests() const { return m_requests; }

protected:
    void incomingConnection(qintptr handle) override
    {
        auto* socket = new QSslSocket(this);
        socket->setSocketDescriptor(handle);
        socket->setLocalCertificate(m_certificate);
        socket->setPrivateKey(m_key);
        connect(socket, &QSslSocket::readyRead, socket, [this, socket] {
            m_head += socket->readAll();
            if (!m_head.contains("\r\n\r\n"))
                return;
            m_head.clear();
            ++m_requests;
            if (!m_answer.isEmpty()) {
                socket->write(m_answer);
                socket->disconnectFromHost();
            }
        });
        connect(socket, &QSslSocket::disconnected, socket, &QObject::deleteLater);
        socket->startServerEncryption();
    }

private:
    QSslCertificate m_certificate;
    QSslKey m_key;
    QByteArray m_answer;
    QByteArray m_head;
    int m_requests = 0;
};
