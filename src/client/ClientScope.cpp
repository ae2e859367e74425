/*
 * Ties the app's server features to the main scene: it looks up their three pages, passes the
 * shared services on to the version check, the updates page and the form, and sends the user home.
 */
#include "ClientScope.h"

#include "CommonVariables.h"

namespace client {

QStringList ClientScope::PageNames()
{
    return {UpdatesPageName, RequestsHandler::FormPageName, RequestsHandler::ResultPageName};
}

// Each page is dereferenced here, so the switcher must already know all three names.
ClientScope::ClientScope(Services s, QObject* parent)
    : QObject(parent)
    , m_pages(s.pages)
    , m_updatesPage(*s.pages.page(UpdatesPageName))
    , m_requestPage(*s.pages.page(RequestsHandler::FormPageName))
    , m_resultPage(*s.pages.page(RequestsHandler::ResultPageName))
    , m_versionManager({{s.web, s.server, s.quotes, s.fileManager, s.cache, s.clock},
                        s.connectivity,
                        s.notifications})
    , m_updates({m_versionManager, s.web, s.server, s.quotes, m_updatesPage, s.clock})
    , m_requests(
          {s.web, s.server, s.quotes, s.fileManager, s.toast, s.pages, m_requestPage, s.clock})
{
}

void ClientScope::GoHome()
{
    m_pages.SwitchPageTo(core::CommonVariables::HomepageObjectName);
}

} // namespace client
