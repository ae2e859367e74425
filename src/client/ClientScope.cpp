#include "ClientScope.h"

#include "CommonVariables.h"

namespace client {

QStringList ClientScope::PageNames()
{
    return {UpdatesPageName, RequestsHandler::FormPageName, RequestsHandler::ResultPageName};
}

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
    connect(&m_pages, &startup::PagesManipulator::currentPageChanged, this, [this] {
        engine::Page* from = m_pages.previousPage();
        if (m_pages.currentPage() == &m_requestPage && from && from != &m_resultPage)
            m_formOpenedFrom = from;
    });
}

void ClientScope::LeaveForm()
{
    if (m_formOpenedFrom)
        m_pages.SwitchPageTo(m_formOpenedFrom->name());
    else
        GoHome();
}

void ClientScope::GoHome()
{
    m_pages.SwitchPageTo(core::CommonVariables::HomepageObjectName);
}

} // namespace client
