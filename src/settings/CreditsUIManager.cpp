/*
 * Builds https addresses from page ids and hands them to the link opener. Each redirect gets its
 * address from a static builder, except the web one, which parses the given text, and passes it to
 * open(), where an invalid address stops. A Tumblr name becomes part of the host instead of the
 * path, so it is checked, not encoded.
 */
#include "CreditsUIManager.h"

#include "RedirectUrls.h"
#include "SettingsLog.h"

#include <QRegularExpression>

using namespace Qt::StringLiterals;

Q_LOGGING_CATEGORY(lcSettings, "tovi.settings")

namespace settings {

namespace {
QUrl withPath(const QString& host, const QString& prefix, const QString& id)
{
    QUrl url;
    url.setScheme(u"https"_s);
    url.setHost(host);
    // The id stays one path segment: a "/" is dropped, a "?" or "#" is encoded.
    url.setPath(prefix + QString(id).remove(u'/'), QUrl::DecodedMode);
    return url;
}
} // namespace

QUrl CreditsUIManager::FacebookUrl(const QString& pageId)
{
    return withPath(u"www.facebook.com"_s, u"/"_s, pageId);
}

QUrl CreditsUIManager::InstagramUrl(const QString& pageId)
{
    return withPath(u"www.instagram.com"_s, u"/"_s, pageId);
}

QUrl CreditsUIManager::YouTubeUrl(const QString& channelId)
{
    return withPath(u"www.youtube.com"_s, u"/channel/"_s, channelId);
}

QUrl RedirectUrls::TumblrUrl(const QString& blogName)
{
    // One host label of 1 to 63 characters: a first one, up to 61 in the middle and a last one,
    // with no hyphen at either end. "my-blog" passes, while "my.blog" gives an empty QUrl.
    static const QRegularExpression hostLabel(u"^[A-Za-z0-9](?:[A-Za-z0-9-]{0,61}[A-Za-z0-9])?$"_s);
    if (!hostLabel.match(blogName).hasMatch())
        return {};
    return QUrl(u"https://"_s + blogName + u".tumblr.com/"_s);
}

void CreditsUIManager::FacebookRedirect(const QString& pageId)
{
    open(FacebookUrl(pageId));
}

void CreditsUIManager::InstagramRedirect(const QString& pageId)
{
    open(InstagramUrl(pageId));
}

void CreditsUIManager::YouTubeRedirect(const QString& pageId)
{
    open(YouTubeUrl(pageId));
}

void CreditsUIManager::WebRedirect(const QString& url)
{
    open(QUrl(url));
}

void CreditsUIManager::open(const QUrl& url)
{
    // The tests run left to right, so an invalid or empty address is logged without reaching the
    // opener.
    if (!url.isValid() || url.isEmpty() || !m_links.OpenUrl(url))
        qCDebug(lcSettings).noquote() << "[!] No handler opened" << url.toString();
}

} // namespace settings
