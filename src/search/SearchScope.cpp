#include "SearchScope.h"

namespace search {

SearchScope::SearchScope(Services s, QObject* parent)
    : QObject(parent)
    , m_page(s.page)
    , m_search({s.files, s.favorites, s.home, s.pages, s.toast, s.clock})
{
}

} // namespace search
