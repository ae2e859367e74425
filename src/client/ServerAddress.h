#pragma once

#include <QString>
#include <QUrl>

#include <optional>

namespace client {

// The base address of the app's server (from the build settings or --server) and the
// addresses of its calls, joined without a doubled or missing slash.
class ServerAddress {
public:
    explicit ServerAddress(const QString& base);

    // Why `address` cannot be the server's, in one line; nothing when it can. Only an HTTPS
    // address of a host is taken: the calls, and the form with the user's e-mail, never go
    // unencrypted or to a local file. With `allowLoopbackHttp` (for development) a plain
    // http address on this machine is taken too.
    static std::optional<QString> Refusal(const QString& address, bool allowLoopbackHttp);

    QUrl Base() const { return m_base; }
    QUrl Link(QStringView path) const;

    QUrl VersionCheckerLink() const { return Link(u"api/version"); }
    QUrl ListDownloaderLink() const { return Link(u"api/quotes"); }
    QUrl RequestPublishLink() const { return Link(u"api/request"); }

private:
    QUrl m_base;
};

} // namespace client
