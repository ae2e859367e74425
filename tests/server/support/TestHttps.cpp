#include "TestHttps.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QHostAddress>
#include <QSslCertificate>
#include <QSslConfiguration>

#include <zlib.h>

std::optional<HttpResponse> ResponseParser::Next(bool headOnly)
{
    // Until the blank line ending the head has arrived, nothing is taken from the buffer, so a
    // later call starts over with more bytes.
    const qsizetype end = m_buffer.indexOf("\r\n\r\n");
    if (end < 0)
        return std::nullopt;
    HttpResponse response;
    const QList<QByteArray> lines = m_buffer.first(end).split('\n');
    const QList<QByteArray> statusLine = lines.value(0).trimmed().split(' ');
    // The bad bytes stay in the buffer, so no later call can get past them; the flag tells
    // ReadResponse to stop waiting.
    if (statusLine.size() < 2 || !statusLine[0].startsWith("HTTP/1.")) {
        m_broken = true;
        return std::nullopt;
    }
    response.status = statusLine[1].toInt();
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const qsizetype colon = lines[i].indexOf(':');
        if (colon > 0)
            response.headers.insert(lines[i].first(colon).trimmed().toLower(),
                                    lines[i].mid(colon + 1).trimmed());
    }
    qsizetype length = 0;
    // Answers to HEAD, 1xx and 304 end at the blank line even when they name a content-length.
    // Waiting for that many bytes would stall the test.
    if (!headOnly && response.status != 304 && response.status >= 200)
        length = response.headers.value("content-length", "0").toLongLong();
    // The 4 is the blank line's CR LF CR LF: with end 40 and length 5, the response is whole at 49
    // bytes.
    if (m_buffer.size() < end + 4 + length)
        return std::nullopt;
    response.body = m_buffer.mid(end + 4, length);
    m_buffer.remove(0, end + 4 + length);
    return response;
}

QSslConfiguration HttpsConnection::TrustingOnly(const QString& caFile)
{
    QSslConfiguration config = QSslConfiguration::defaultConfiguration();
    // Replaces the default authorities, so a certificate that does not chain to this file fails
    // the handshake.
    config.setCaCertificates(QSslCertificate::fromPath(caFile));
    config.setPeerVerifyMode(QSslSocket::VerifyPeer);
    return config;
}

HttpsConnection::HttpsConnection(quint16 port, const QString& caFile) : m_port(port)
{
    m_socket->setSslConfiguration(TrustingOnly(caFile));
}

bool HttpsConnection::Connect(int timeoutMs)
{
    m_socket->connectToHostEncrypted(QStringLiteral("127.0.0.1"), m_port);
    return m_socket->waitForEncrypted(timeoutMs);
}

bool HttpsConnection::SendRaw(const QByteArray& bytes)
{
    m_socket->write(bytes);
    // One wait may cover only part of the bytes; the 10 seconds apply to each wait, not to the
    // whole send.
    while (m_socket->bytesToWrite() > 0) {
        if (!m_socket->waitForBytesWritten(10000))
            return false;
    }
    return true;
}

std::optional<HttpResponse> HttpsConnection::ReadResponse(int timeoutMs, bool headOnly)
{
    const QDeadlineTimer deadline(timeoutMs);
    for (;;) {
        // Looks in the buffer before waiting, as an earlier read may have brought this response
        // along with the previous one.
        if (std::optional<HttpResponse> response = m_parser.Next(headOnly))
            return response;
        if (deadline.hasExpired() || m_parser.Broken())
            return std::nullopt;
        if (m_socket->bytesAvailable() == 0 &&
            !m_socket->waitForReadyRead(
                static_cast<int>(std::max<qint64>(1, deadline.remainingTime())))) {
            // The wait also fails when the server closes, so whatever came last is parsed once
            // more before giving up.
            m_parser.Feed(m_socket->readAll());
            if (std::optional<HttpResponse> response = m_parser.Next(headOnly))
                return response;
            return std::nullopt;
        }
        m_parser.Feed(m_socket->readAll());
    }
}

std::optional<HttpResponse>
HttpsConnection::Request(const QByteArray& method, const QByteArray& path,
                         const QList<std::pair<QByteArray, QByteArray>>& headers,
                         const QByteArray& body)
{
    QByteArray request = method + ' ' + path + " HTTP/1.1\r\nHost: 127.0.0.1\r\n";
    for (const auto& [name, value] : headers)
        request += name + ": " + value + "\r\n";
    // A POST without a body still states a length of 0.
    if (!body.isEmpty() || method == "POST")
        request += "Content-Length: " + QByteArray::number(body.size()) + "\r\n";
    request += "\r\n" + body;
    if (!SendRaw(request))
        return std::nullopt;
    return ReadResponse(10000, method == "HEAD");
}

bool HttpsConnection::WaitForClosed(int timeoutMs)
{
    const QDeadlineTimer deadline(timeoutMs);
    while (m_socket->state() != QAbstractSocket::UnconnectedState) {
        if (deadline.hasExpired())
            return false;
        // What arrives here is thrown away, not parsed. Short waits let the loop recheck the state
        // and the deadline.
        m_socket->waitForReadyRead(50);
        m_socket->readAll();
        if (m_socket->state() != QAbstractSocket::UnconnectedState)
            m_socket->waitForDisconnected(50);
    }
    return true;
}

QList<HttpResponse> HttpsConnection::ReadUntilClosed(int timeoutMs, bool* closed)
{
    QList<HttpResponse> responses;
    const QDeadlineTimer deadline(timeoutMs);
    *closed = false;
    while (!deadline.hasExpired()) {
        m_parser.Feed(m_socket->readAll());
        while (std::optional<HttpResponse> response = m_parser.Next())
            responses.append(*response);
        if (m_socket->state() == QAbstractSocket::UnconnectedState) {
            *closed = true;
            break;
        }
        if (!m_socket->waitForReadyRead(50) &&
            m_socket->state() != QAbstractSocket::UnconnectedState)
            m_socket->waitForDisconnected(10);
    }
    // Picks up bytes that came in after the loop's last read; on a timeout the responses so far
    // are still returned, with closed left false.
    m_parser.Feed(m_socket->readAll());
    while (std::optional<HttpResponse> response = m_parser.Next())
        responses.append(*response);
    return responses;
}

void HttpsConnection::BindTo(const QString& address)
{
    m_socket->bind(QHostAddress(address));
}

QByteArray AppFormEncode(const QList<std::pair<QString, QString>>& fields)
{
    static const QByteArray Reserved = "@&;:<>=?\"'/\\!#%+$,{}|^[]`";
    static constexpr char Hex[] = "0123456789abcdef";
    const auto encode = [](const QString& text) {
        QByteArray out;
        for (const char c : text.toUtf8()) {
            const auto byte = static_cast<unsigned char>(c);
            // Works on UTF-8 bytes: ă is C4 83 and becomes %c4%83, and a space becomes %20, not a
            // plus.
            if (byte < 33 || byte > 126 || Reserved.contains(c)) {
                out += '%';
                out += Hex[byte >> 4];
                out += Hex[byte & 0xF];
            } else {
                out += c;
            }
        }
        return out;
    };
    QByteArray body;
    for (const auto& [name, value] : fields) {
        if (!body.isEmpty())
            body += '&';
        body += encode(name) + '=' + encode(value);
    }
    return body;
}

QByteArray Gunzip(const QByteArray& data)
{
    z_stream stream{};
    // 15 is the largest window, and adding 16 makes zlib accept only a gzip wrapper.
    if (inflateInit2(&stream, 15 + 16) != Z_OK)
        return {};
    QByteArray out;
    char chunk[16384];
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.constData()));
    stream.avail_in = static_cast<uInt>(data.size());
    int result = Z_OK;
    while (result == Z_OK) {
        stream.next_out = reinterpret_cast<Bytef*>(chunk);
        stream.avail_out = sizeof chunk;
        result = inflate(&stream, Z_NO_FLUSH);
        out.append(chunk, static_cast<qsizetype>(sizeof chunk - stream.avail_out));
    }
    inflateEnd(&stream);
    // Data cut short ends the loop with an error code instead of the end mark, so partial output
    // is dropped.
    return result == Z_STREAM_END ? out : QByteArray();
}
