/*
 * Keeps the search page by reference and builds the search manager in place.
 */
#include "SearchScope.h"

namespace search {

SearchScope::SearchScope(Services s, QObject* parent)
    : QObject(parent)
    , m_page(s.page)
    , m_search(s.manager)
{
}

} // namespace search
