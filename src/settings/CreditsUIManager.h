#pragma once

#include "platform/LinkOpener.h"

#include <QObject>
#include <QUrl>

namespace settings {

// Link controls to the app's pages on social sites and to web addresses; each control
// passes its page id (or address) as set in the layout.
class CreditsUIManager : public QObject {
    Q_OBJECT

public:
    explicit CreditsUIManager(platform::LinkOpener& links, QObject* parent = nullptr)
        : QObject(parent)
        , m_links(links)
    {
    }

    Q_INVOKABLE void FacebookRedirect(const QString& pageId);
    Q_INVOKABLE void InstagramRedirect(const QString& pageId);
    Q_INVOKABLE void YouTubeRedirect(const QString& pageId);
    Q_INVOKABLE void WebRedirect(const QString& url);

    // The addresses, with the id kept to one path segment whatever it holds.
    static QUrl FacebookUrl(const QString& pageId);
    static QUrl InstagramUrl(const QString& pageId);
    static QUrl YouTubeUrl(const QString& channelId);

protected:
    void open(const QUrl& url);

private:
    platform::LinkOpener& m_links;
};

} // namespace settings
