#include "FavoritesScope.h"

namespace favorites {

FavoritesScope::FavoritesScope(Services services, QObject* parent)
    : QObject(parent)
    , m_logic(services.state, services.fileManager, services.clock)
    , m_homeCategories(m_logic, services.clock)
{
}

} // namespace favorites
