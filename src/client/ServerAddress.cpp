/*
 * Decides whether an address may be the app's server, and joins call paths onto the accepted one.
 * Refusal is static and works on the raw text; the constructor does not run it, so the check has
 * to come first.
 */
#include "ServerAddress.h"

#include <QHostAddress>

namespace client {

ServerAddress::ServerAddress(const QString& base) : m_base(base)
{
    // The calls are relative to the base's folder, so the base always ends with a slash.
    QString path = m_base.path();
    // Resolving api/version against /app would replace app and give /api/version; against /app/ it
    // gives /app/api/version.
    if (!path.endsWith(u'/')) {
        path += u'/';
        m_base.setPath(path);
    }
}

std::optional<QString> ServerAddress::Refusal(const QString& address, bool allowLoopbackHttp)
{
    const QUrl url(address, QUrl::StrictMode);
    const QString scheme = url.scheme().toLower();
    if (url.isValid() && scheme != u"https" && scheme != u"http")
        return QStringLiteral("%1 is not an https:// address").arg(address);
    if (!url.isValid() || url.host().isEmpty())
        return QStringLiteral("%1 is not the address of a server").arg(address);
    if (scheme == u"https")
        return std::nullopt;
    // A name that is not an IP address parses to a null QHostAddress, which is not loopback, so
    // localhost is compared by itself.
    const bool loopback = url.host() == u"localhost" || QHostAddress(url.host()).isLoopback();
    if (scheme == u"http" && loopback && allowLoopbackHttp)
        return std::nullopt;
    if (scheme == u"http" && loopback)
        return QStringLiteral("%1 is not an https:// address (for a server on this machine "
                              "during development, add --allow-loopback-http)")
            .arg(address);
    return QStringLiteral("%1 is not an https:// address").arg(address);
}

QUrl ServerAddress::Link(QStringView path) const
{
    // A leading slash would resolve from the host's root and drop the base's folder.
    while (path.startsWith(u'/'))
        path = path.mid(1);
    return m_base.resolved(QUrl(path.toString()));
}

} // namespace client
