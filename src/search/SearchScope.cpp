/*
 * Joins the search page with its manager.
 */
#include "SearchScope.h"

#include "startup/PageRegistry.h"

namespace search {

// The borrowed page must outlive this scope.
SearchScope::SearchScope(Services s, QObject* parent)
    : QObject(parent)
    , m_page(s.page)
    , m_search(s.manager)
{
}

} // namespace search

TOVI_PAGE(Search, search::SearchScope, Search);
