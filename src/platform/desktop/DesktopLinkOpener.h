#pragma once

#include "platform/LinkOpener.h"

#include <QDesktopServices>

namespace platform {

// The desktop's default handlers, through the desktop's own opener (xdg-open on Linux).
// App store addresses have no handler on a desktop.
class DesktopLinkOpener : public LinkOpener {
public:
    bool CanOpen(const QUrl& url) const override
    {
        return url.isValid() && url.scheme() != u"market";
    }
    bool OpenUrl(const QUrl& url) override
    {
        return CanOpen(url) && QDesktopServices::openUrl(url);
    }
};

} // namespace platform
