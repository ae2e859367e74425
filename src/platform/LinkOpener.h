#pragma once

#include <QUrl>

namespace platform {

// Hands an address to the device's default handler: browser, mail, store or social app.
class LinkOpener {
public:
    virtual ~LinkOpener() = default;
    // Whether some handler takes addresses of this scheme ("https", "mailto", "market").
    virtual bool CanOpen(const QUrl& url) const = 0;
    virtual bool OpenUrl(const QUrl& url) = 0;
};

} // namespace platform
