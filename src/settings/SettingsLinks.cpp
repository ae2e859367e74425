// The settings page's links: the store, the contact address and the server's pages.

#include "SettingsManager.h"

#include "SettingsLog.h"

using namespace Qt::StringLiterals;

namespace settings {

QString SettingsManager::JoinAddress(const QString& base, const QString& path)
{
    QString head = base;
    while (head.endsWith(u'/'))
        head.chop(1);
    QString tail = path;
    while (tail.startsWith(u'/'))
        tail.remove(0, 1);
    return head + u'/' + tail;
}

void SettingsManager::Evaluate()
{
    const QUrl store(u"market://details?id="_s + m_services.addresses.packageId);
    // Where no store app takes the address (a desktop), the project's own page stands in.
    if (m_services.links.CanOpen(store))
        open(store);
    else
        open(QUrl(m_services.addresses.projectPage));
}

void SettingsManager::ContactUs()
{
    open(QUrl(u"mailto:"_s + m_services.addresses.contactMail));
}

void SettingsManager::Policy()
{
    open(QUrl(JoinAddress(m_services.addresses.serverBase, QStringLiteral("/privacy"))));
}

void SettingsManager::Terms()
{
    open(QUrl(JoinAddress(m_services.addresses.serverBase, QStringLiteral("/terms"))));
}

void SettingsManager::open(const QUrl& url)
{
    if (!m_services.links.OpenUrl(url))
        qCDebug(lcSettings).noquote() << "[!] No handler opened" << url.toString();
}

} // namespace settings
