#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>
#include <QUrl>

#include <memory>
#include <optional>

namespace platform {

// What came back from a web request. A connection error means no answer came about at all
// (no route, refused, a certificate that does not verify, a time-out, a body over the cap);
// otherwise `status` is the HTTP status and `body` the whole body.
struct WebResponse {
    bool connectionError = false;
    QString errorText;
    int status = 0;
    QByteArray body;
    // "gzip" when the body came compressed: it is inflated by DecodedBody, on whichever thread
    // reads it, so a large list is not inflated on the UI thread.
    QByteArray contentEncoding;
    // The connection error is a time-out: the answer did not come whole in time.
    bool timedOut = false;

    bool IsSuccess() const { return !connectionError && status >= 200 && status < 300; }
};

// The body as sent before any compression, at most `maxBytes` of it; none when it cannot be
// inflated, is larger, or comes in an encoding the client did not ask for.
std::optional<QByteArray> DecodedBody(const WebResponse& response, qint64 maxBytes);

// One request under way. Destroying it aborts the transfer; `finished` is emitted once.
class WebReply : public QObject {
    Q_OBJECT

public:
    using QObject::QObject;

    bool IsFinished() const { return m_finished; }
    const WebResponse& Response() const { return m_response; }

Q_SIGNALS:
    void finished();

protected:
    void Finish(WebResponse response)
    {
        if (m_finished)
            return;
        m_response = std::move(response);
        m_finished = true;
        Q_EMIT finished();
    }

private:
    WebResponse m_response;
    bool m_finished = false;
};

// HTTPS requests to the app's server. Certificates are always verified.
class WebClient {
public:
    virtual ~WebClient() = default;
    // `maxBodyBytes` caps the answer; a larger one ends as a connection error.
    virtual std::unique_ptr<WebReply> Get(const QUrl& url, qint64 maxBodyBytes) = 0;
    // POSTs `form` as application/x-www-form-urlencoded.
    virtual std::unique_ptr<WebReply> PostForm(const QUrl& url, const QByteArray& form) = 0;
};

// Whether the device reports a connection worth trying the server over.
class Connectivity {
public:
    virtual ~Connectivity() = default;
    virtual bool IsConnected() const = 0;
};

} // namespace platform
