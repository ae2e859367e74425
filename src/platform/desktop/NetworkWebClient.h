#pragma once

#include "platform/WebClient.h"

#include <QNetworkAccessManager>
#include <QSslConfiguration>

#include <optional>

namespace platform {

// The web client on Qt Network. Verification stays on; a self-hosted server's CA can be
// added to the system's trusted ones.
class NetworkWebClient : public WebClient {
public:
    static constexpr int TransferTimeoutMs = 30'000;

    // A transfer that stalls this long is cut off and reported as a connection error.
    explicit NetworkWebClient(int transferTimeoutMs = TransferTimeoutMs);
    // Trusts the CA certificates in `pemFile` too; false (nothing added) when it has none.
    bool AddCaFile(const QString& pemFile);

    std::unique_ptr<WebReply> Get(const QUrl& url, qint64 maxBodyBytes) override;
    std::unique_ptr<WebReply> PostForm(const QUrl& url, const QByteArray& form) override;

private:
    QNetworkRequest request(const QUrl& url);
    QSslConfiguration& ssl();

    QNetworkAccessManager m_network;
    // Made on the first request: loading the TLS backend and the system's CA certificates
    // would otherwise hold up the start of the app.
    std::optional<QSslConfiguration> m_ssl;
    int m_transferTimeoutMs;
};

// Connectivity from QNetworkInformation: any link (Ethernet as well as Wi-Fi and mobile
// data) counts; without a backend the app assumes it is online and lets the request tell.
// The backend is loaded on the first question, not at start-up.
class NetworkInformationConnectivity : public Connectivity {
public:
    bool IsConnected() const override;

private:
    mutable bool m_loaded = false;
};

} // namespace platform
