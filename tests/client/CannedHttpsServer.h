#pragma once

#include <QByteArray>
#include <QFile>
#include <QList>
#include <QMap>
#include <QPointer>
#include <QSslCertificate>
#include <QSslKey>
#include <QSslSocket>
#include <QTcpServer>

#include <algorithm>
#include <memory>

// A loopback HTTPS server that gives every request a prepared answer, for the faults of a
// server that misbehaves: an HTML page, a cut-off body, a huge one, one that trickles in, or
// no answer at all. It uses the certificate of the test CA, so the app's client trusts it like
// the real server.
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
    void Answer(QByteArray raw)
    {
        m_answer = std::move(raw);
        m_trickle = false;
    }
    // The answer to the requests for one path ("/api/quotes"), before the one for all.
    void AnswerFor(const QByteArray& path, QByteArray raw) { m_byPath.insert(path, raw); }
    // The answer's head at once, then its body one byte per Drip(): a server that never
    // stalls long enough for a stall time-out, yet never finishes.
    void Trickle(QByteArray raw)
    {
        m_answer = std::move(raw);
        m_trickle = true;
    }
    // One more byte to every request being trickled to.
    void Drip()
    {
        for (Trickling& t : m_trickling) {
            if (t.socket && t.sent < t.answer.size())
                t.socket->write(t.answer.mid(t.sent++, 1));
        }
    }

    static QByteArray Http(int status, const QByteArray& body,
                           const QByteArray& type = "application/json; charset=utf-8")
    {
        return "HTTP/1.1 " + QByteArray::number(status) + " X\r\nContent-Type: " + type +
               "\r\nContent-Length: " + QByteArray::number(body.size()) +
               "\r\nConnection: close\r\n\r\n" + body;
    }
    // The requests being trickled to whose connection is still open: a client that gives up
    // closes it.
    int OpenTrickles() const
    {
        return int(std::count_if(m_trickling.begin(), m_trickling.end(), [](const Trickling& t) {
            return t.socket && t.socket->state() == QAbstractSocket::ConnectedState;
        }));
    }
    int Requests() const { return m_requests; }
    int Requests(const QByteArray& path) const { return m_requestsByPath.value(path); }
    // The request lines in the order they came ("GET /api/version").
    const QList<QByteArray>& RequestLines() const { return m_lines; }

protected:
    void incomingConnection(qintptr handle) override
    {
        auto* socket = new QSslSocket(this);
        socket->setSocketDescriptor(handle);
        socket->setLocalCertificate(m_certificate);
        socket->setPrivateKey(m_key);
        auto head = std::make_shared<QByteArray>();
        connect(socket, &QSslSocket::readyRead, socket, [this, socket, head] {
            // One request per connection; what follows its head (a form's body) is not read.
            if (head->contains("\r\n\r\n")) {
                socket->readAll();
                return;
            }
            *head += socket->readAll();
            if (!head->contains("\r\n\r\n"))
                return;
            answer(socket, head->left(head->indexOf("\r\n")));
        });
        connect(socket, &QSslSocket::disconnected, socket, &QObject::deleteLater);
        socket->startServerEncryption();
    }

private:
    struct Trickling {
        QPointer<QSslSocket> socket;
        QByteArray answer;
        qsizetype sent = 0;
    };

    void answer(QSslSocket* socket, const QByteArray& requestLine)
    {
        ++m_requests;
        m_lines.append(requestLine);
        const QList<QByteArray> parts = requestLine.split(' ');
        const QByteArray path = parts.size() > 1 ? parts.at(1) : QByteArray();
        ++m_requestsByPath[path];
        const QByteArray raw = m_byPath.value(path, m_answer);
        if (raw.isEmpty())
            return;
        if (m_trickle && !m_byPath.contains(path)) {
            const qsizetype body = raw.indexOf("\r\n\r\n") + 4;
            socket->write(raw.left(body + 1));
            m_trickling.append({socket, raw, body + 1});
            return;
        }
        socket->write(raw);
        socket->disconnectFromHost();
    }

    QSslCertificate m_certificate;
    QSslKey m_key;
    QByteArray m_answer;
    bool m_trickle = false;
    QMap<QByteArray, QByteArray> m_byPath;
    QList<Trickling> m_trickling;
    QList<QByteArray> m_lines;
    QMap<QByteArray, int> m_requestsByPath;
    int m_requests = 0;
};
