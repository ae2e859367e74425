#pragma once

#include "SearchQuoteManager.h"
#include "engine/Page.h"

#include <QObject>

namespace search {

// The search subsystem of the main scene: the search page and its result rows.
class SearchScope : public QObject {
    Q_OBJECT
    Q_PROPERTY(engine::Page* page READ page CONSTANT)
    Q_PROPERTY(search::SearchQuoteManager* search READ search CONSTANT)

public:
    struct Services {
        // The search page as the page switcher shows and hides it.
        engine::Page& page;
        SearchQuoteManager::Services manager;
    };

    explicit SearchScope(Services services, QObject* parent = nullptr);

    engine::Page* page() { return &m_page; }
    SearchQuoteManager* search() { return &m_search; }

private:
    engine::Page& m_page;
    SearchQuoteManager m_search;
};

} // namespace search
