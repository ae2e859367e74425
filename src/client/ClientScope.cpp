/*
 * Wires the server side of the main scene together: it looks up the three pages, builds the
 * version check, the updates page's logic and the submission form around the same services, and
 * remembers where the form was opened from. That memory is filled on page changes and read by
 * LeaveForm().
 */
#include "ClientScope.h"

#include "startup/PageRegistry.h"

#include "CommonVariables.h"

namespace client {

QStringList ClientScope::PageNames()
{
    return {UpdatesPageName, RequestsHandler::FormPageName, RequestsHandler::ResultPageName};
}

// Each page is dereferenced unchecked, so all names in PageNames() must already be known to the
// page switcher. m_versionManager is declared before m_updates because the latter is handed a
// reference to it.
ClientScope::ClientScope(Services s, QObject* parent)
    : QObject(parent)
    , m_pages(s.pages)
    , m_updatesPage(*s.pages.page(UpdatesPageName))
    , m_requestPage(*s.pages.page(RequestsHandler::FormPageName))
    , m_resultPage(*s.pages.page(RequestsHandler::ResultPageName))
    , m_versionManager({.download = {.web = s.web,
                                     .server = s.server,
                                     .quotes = s.quotes,
                                     .files = s.fileManager,
                                     .cache = s.cache,
                                     .clock = s.clock},
                        .connectivity = s.connectivity,
                        .notifications = s.notifications})
    , m_updates({.versionManager = m_versionManager,
                 .web = s.web,
                 .server = s.server,
                 .quotes = s.quotes,
                 .page = m_updatesPage,
                 .clock = s.clock})
    , m_requests({.web = s.web,
                  .server = s.server,
                  .quotes = s.quotes,
                  .files = s.fileManager,
                  .toast = s.toast,
                  .pages = s.pages,
                  .page = m_requestPage,
                  .clock = s.clock})
{
    connect(&m_pages, &startup::PagesManipulator::currentPageChanged, this, [this] {
        // Coming back from the result page leaves the stored page alone: after Settings, form,
        // result and form again, it is still Settings.
        engine::Page* from = m_pages.previousPage();
        if (m_pages.currentPage() == &m_requestPage && from && from != &m_resultPage)
            m_formOpenedFrom = from;
    });
}

void ClientScope::LeaveForm()
{
    // Null until the form has been entered from another page.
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

TOVI_PAGE(Updates, client::ClientScope, Settings);
TOVI_PAGE(Request, client::ClientScope, Settings);
TOVI_PAGE(RequestSubmit, client::ClientScope, Settings);
