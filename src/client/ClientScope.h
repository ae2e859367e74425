#pragma once

#include "RequestsHandler.h"
#include "UpdatesManager.h"
#include "VersionManager.h"
#include "engine/Page.h"
#include "platform/Notifications.h"
#include "startup/PagesManipulator.h"

#include <QObject>

namespace client {

// The app's side of its server in the main scene: the background check of the quote list,
// the updates page and the submission form with its result page.
class ClientScope : public QObject {
    Q_OBJECT
    Q_PROPERTY(client::UpdatesManager* updates READ updates CONSTANT)
    Q_PROPERTY(client::RequestsHandler* requests READ requests CONSTANT)
    Q_PROPERTY(engine::Page* updatesPage READ updatesPage CONSTANT)
    Q_PROPERTY(engine::Page* requestPage READ requestPage CONSTANT)
    Q_PROPERTY(engine::Page* resultPage READ resultPage CONSTANT)

public:
    static inline const QString UpdatesPageName = QStringLiteral("Updates");

    struct Services {
        startup::PagesManipulator& pages;
        core::QuoteState& quotes;
        core::FileManager& fileManager;
        core::QuotesManager& cache;
        platform::WebClient& web;
        platform::Connectivity& connectivity;
        platform::Notifications* notifications; // none: no update notification
        const ServerAddress& server;
        platform::Toast& toast;
        engine::FrameClock& clock;
    };

    // The pages this scope shows, for the page switcher.
    static QStringList PageNames();

    explicit ClientScope(Services services, QObject* parent = nullptr);

    // The pages' back arrow, and the way home from the result page.
    Q_INVOKABLE void BackToPreviousPage() { m_pages.BackToPreviousPage(); }
    Q_INVOKABLE void GoHome();
    // The form's back arrow: to the page the user opened the form from, never to the result
    // page that a "try again" or a "send more" came back from.
    Q_INVOKABLE void LeaveForm();

    // Starts the background check: 5 s from now, then every half hour.
    void Start() { m_versionManager.Start(); }

    VersionManager* versionManager() { return &m_versionManager; }
    UpdatesManager* updates() { return &m_updates; }
    RequestsHandler* requests() { return &m_requests; }
    engine::Page* updatesPage() { return &m_updatesPage; }
    engine::Page* requestPage() { return &m_requestPage; }
    engine::Page* resultPage() { return &m_resultPage; }

private:
    startup::PagesManipulator& m_pages;
    engine::Page& m_updatesPage;
    engine::Page& m_requestPage;
    engine::Page& m_resultPage;
    VersionManager m_versionManager;
    UpdatesManager m_updates;
    RequestsHandler m_requests;
    engine::Page* m_formOpenedFrom = nullptr;
};

} // namespace client
