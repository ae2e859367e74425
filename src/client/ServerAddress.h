#pragma once

#include <QString>
#include <QUrl>

namespace client {

// The base address of the app's server (from the build settings or --server) and the
// addresses of its calls, joined without a doubled or missing slash.
class ServerAddress {
public:
    explicit ServerAddress(const QString& base);

    QUrl Base() const { return m_base; }
    QUrl Link(QStringView path) const;

    QUrl VersionCheckerLink() const { return Link(u"api/version"); }
    QUrl ListDownloaderLink() const { return Link(u"api/quotes"); }
    QUrl RequestPublishLink() const { return Link(u"api/request"); }

private:
    QUrl m_base;
};

} // namespace client
