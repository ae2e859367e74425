#pragma once

#include <QByteArray>
#include <QList>
#include <QMap>
#include <QSslSocket>
#include <QString>

#include <memory>
#include <optional>
#include <utility>

struct HttpResponse {
    int status = 0;
    QMap<QByteArray, QByteArray> headers; // names in lower case
    QByteArray body;

    QByteArray Header(const QByteArray& name) const { return headers.value(name.toLower()); }
};

// Reads HTTP/1.1 responses out of a byte stream as they complete (Content-Length framing,
// which is all tovi-server sends).
class ResponseParser {
public:
    void Feed(const QByteArray& bytes) { m_buffer += bytes; }
    // headOnly: the response answers a HEAD request and has no body.
    std::optional<HttpResponse> Next(bool headOnly = false);
    bool Broken() const { return m_broken; }

private:
    QByteArray m_buffer;
    bool m_broken = false;
};

// One HTTPS connection to the test server that trusts only the test CA, used step by step.
class HttpsConnection {
public:
    HttpsConnection(quint16 port, const QString& caFile);

    bool Connect(int timeoutMs = 10000);
    bool SendRaw(const QByteArray& bytes);
    std::optional<HttpResponse> ReadResponse(int timeoutMs = 10000, bool headOnly = false);
    std::optional<HttpResponse>
    Request(const QByteArray& method, const QByteArray& path,
            const QList<std::pair<QByteArray, QByteArray>>& headers = {},
            const QByteArray& body = {});
    // Waits until the server closes the connection.
    bool WaitForClosed(int timeoutMs);
    // Every answer that arrives until the server closes the connection (or the time is up);
    // closed tells which of the two ended it.
    QList<HttpResponse> ReadUntilClosed(int timeoutMs, bool* closed);
    QSslSocket& Socket() { return *m_socket; }
    // The address the connection is made from (default: the system's choice).
    void BindTo(const QString& address);

    static QSslConfiguration TrustingOnly(const QString& caFile);

private:
    std::unique_ptr<QSslSocket> m_socket = std::make_unique<QSslSocket>();
    quint16 m_port;
    ResponseParser m_parser;
};

// The form body exactly as the app encodes it: UTF-8 bytes, "%20" for a space, lowercase hex
// for every byte below 33 or above 126 and for the reserved characters, the rest as is.
QByteArray AppFormEncode(const QList<std::pair<QString, QString>>& fields);

// gzip of a whole body, undone.
QByteArray Gunzip(const QByteArray& data);
