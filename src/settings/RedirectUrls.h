#pragma once

#include "CreditsUIManager.h"

namespace settings {

// The same links as the credits, and a Tumblr blog's as well.
class RedirectUrls : public CreditsUIManager {
    Q_OBJECT

public:
    using CreditsUIManager::CreditsUIManager;

    Q_INVOKABLE void TumblrRedirect(const QString& pageId) { open(TumblrUrl(pageId)); }

    // A blog name that is no valid host name opens nothing.
    static QUrl TumblrUrl(const QString& blogName);
};

} // namespace settings
