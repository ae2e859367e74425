#include "ServerAddress.h"

namespace client {

ServerAddress::ServerAddress(const QString& base) : m_base(base)
{
    // The calls are relative to the base's folder, so the base always ends with a slash.
    QString path = m_base.path();
    if (!path.endsWith(u'/')) {
        path += u'/';
        m_base.setPath(path);
    }
}

QUrl ServerAddress::Link(QStringView path) const
{
    while (path.startsWith(u'/'))
        path = path.mid(1);
    return m_base.resolved(QUrl(path.toString()));
}

} // namespace client
