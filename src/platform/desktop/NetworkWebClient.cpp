#include "NetworkWebClient.h"

#include <QLoggingCategory>
#include <QNetworkInformation>
#include <QNetworkReply>
#include <QSslCertificate>

#include <utility>

Q_LOGGING_CATEGORY(lcNetwork, "tovi.network")

namespace platform {

namespace {

// Wraps one QNetworkReply: collects the body up to the cap and reports how it ended.
class NetworkReply : public WebReply {
public:
    NetworkReply(QNetworkReply* reply, qint64 maxBodyBytes) : m_reply(reply), m_max(maxBodyBytes)
    {
        m_reply->setParent(this);
        connect(m_reply, &QNetworkReply::readyRead, this, &NetworkReply::read);
        connect(m_reply, &QNetworkReply::finished, this, &NetworkReply::done);
        connect(m_reply, &QNetworkReply::redirected, this, &NetworkReply::redirected);
    }

    ~NetworkReply() override
    {
        if (!m_reply->isFinished()) {
            m_reply->disconnect(this);
            m_reply->abort();
        }
    }

private:
    // Only a redirect within the server asked is followed: elsewhere the calls (and the form
    // with the user's e-mail) would go to whoever the answer names.
    void redirected(const QUrl& location)
    {
        const QUrl asked = m_reply->request().url();
        const QUrl target = asked.resolved(location);
        if (target.scheme() == asked.scheme() && target.host() == asked.host() &&
            target.port(443) == asked.port(443)) {
            Q_EMIT m_reply->redirectAllowed();
            return;
        }
        m_refusedRedirect = target;
        m_reply->abort();
    }

    void read()
    {
        if (m_tooLarge)
            return;
        m_body += m_reply->readAll();
        if (m_body.size() > m_max) {
            m_tooLarge = true;
            m_body.clear();
            m_reply->abort();
        }
    }

    void done()
    {
        WebResponse response;
        read();
        const QVariant status = m_reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
        if (m_tooLarge) {
            response.connectionError = true;
            response.errorText = QStringLiteral("The answer is larger than %1 bytes").arg(m_max);
        } else if (m_refusedRedirect.isValid()) {
            response.connectionError = true;
            response.errorText = u"A redirect to another server was not followed: " +
                                 m_refusedRedirect.toDisplayString();
        } else if (!status.isValid() || m_reply->error() == QNetworkReply::OperationCanceledError ||
                   m_reply->error() == QNetworkReply::TimeoutError) {
            // No HTTP answer came about (or it was cut off by the time-out).
            response.connectionError = true;
            // The transfer time-out cancels the reply; nothing else here does.
            response.timedOut = m_reply->error() == QNetworkReply::TimeoutError ||
                                m_reply->error() == QNetworkReply::OperationCanceledError;
            response.errorText = m_reply->errorString();
        } else {
            response.status = status.toInt();
            response.body = std::move(m_body);
            response.contentEncoding = m_reply->rawHeader("Content-Encoding").trimmed().toLower();
        }
        Finish(std::move(response));
    }

    QNetworkReply* m_reply;
    qint64 m_max;
    QByteArray m_body;
    bool m_tooLarge = false;
    QUrl m_refusedRedirect;
};

} // namespace

NetworkWebClient::NetworkWebClient(int transferTimeoutMs) : m_transferTimeoutMs(transferTimeoutMs)
{
    m_network.setRedirectPolicy(QNetworkRequest::UserVerifiedRedirectPolicy);
}

bool NetworkWebClient::AddCaFile(const QString& pemFile)
{
    const QList<QSslCertificate> certificates = QSslCertificate::fromPath(pemFile);
    if (certificates.isEmpty())
        return false;
    ssl().addCaCertificates(certificates);
    return true;
}

QSslConfiguration& NetworkWebClient::ssl()
{
    if (!m_ssl)
        m_ssl = QSslConfiguration::defaultConfiguration();
    return *m_ssl;
}

QNetworkRequest NetworkWebClient::request(const QUrl& url)
{
    QNetworkRequest request(url);
    request.setSslConfiguration(ssl());
    request.setTransferTimeout(m_transferTimeoutMs);
    request.setHeader(QNetworkRequest::UserAgentHeader, QStringLiteral("Tovi"));
    // Asked for by name, Qt leaves the body compressed: the caller inflates it where the work
    // does not hold up the UI (a whole list is 20 times its compressed size).
    request.setRawHeader("Accept-Encoding", "gzip");
    return request;
}

std::unique_ptr<WebReply> NetworkWebClient::Get(const QUrl& url, qint64 maxBodyBytes)
{
    return std::make_unique<NetworkReply>(m_network.get(request(url)), maxBodyBytes);
}

std::unique_ptr<WebReply> NetworkWebClient::PostForm(const QUrl& url, const QByteArray& form)
{
    QNetworkRequest post = request(url);
    post.setHeader(QNetworkRequest::ContentTypeHeader,
                   QStringLiteral("application/x-www-form-urlencoded"));
    // The server's answer to a submission is short; its body is not read.
    return std::make_unique<NetworkReply>(m_network.post(post, form), 64 * 1024);
}

bool NetworkInformationConnectivity::IsConnected() const
{
    if (!std::exchange(m_loaded, true) && !QNetworkInformation::loadDefaultBackend())
        qCDebug(lcNetwork) << "[!] No network information backend; assuming a connection";
    const QNetworkInformation* info = QNetworkInformation::instance();
    if (!info)
        return true;
    switch (info->reachability()) {
    case QNetworkInformation::Reachability::Disconnected:
        return false;
    case QNetworkInformation::Reachability::Local:
        // A link without a route out; the server may still be on it (self-hosted).
    case QNetworkInformation::Reachability::Site:
    case QNetworkInformation::Reachability::Online:
    case QNetworkInformation::Reachability::Unknown:
        return true;
    }
    return true;
}

} // namespace platform
