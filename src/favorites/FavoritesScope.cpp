/*
 * Builds the favorites objects around one logic handler and refreshes the favorites and categories
 * pages whenever they are shown. The members are built in the order the class declares them, so
 * the handler must stay declared ahead of those that take a reference to it. Moves between pages
 * go through the callback from the services.
 */
#include "FavoritesScope.h"

#include "startup/PageRegistry.h"

#include <QCoreApplication>

namespace favorites {

FavoritesScope::FavoritesScope(Services services, QObject* parent)
    : QObject(parent)
    , m_favoritesPage(services.favoritesPage)
    , m_categoriesPage(services.categoriesPage)
    , m_ownQuotesPage(services.ownQuotesPage)
    , m_switchPageTo(std::move(services.switchPageTo))
    , m_logic(services.state, services.fileManager, services.clock)
    , m_homeCategories(m_logic, services.clock)
    , m_categories({.favorites = m_logic, .toast = services.toast, .clock = services.clock})
    , m_backup(m_logic, services.toast, QCoreApplication::applicationVersion())
    , m_ownQuotes({.quotes = services.quotes,
                   .files = services.fileManager,
                   .cache = services.cache,
                   .toast = services.toast,
                   .page = services.ownQuotesPage,
                   .clock = services.clock,
                   .favorites = &m_logic})
{
    // Handed over here and not in the initializer list, because the own quotes are declared, and
    // so built, after the backup.
    m_backup.SetOwnQuotes(&m_ownQuotes);
    // Each opening of a page rebuilds it.
    connect(&m_favoritesPage, &engine::Page::shownChanged, &m_logic, [this](bool shown) {
        // The signal also comes when the page is hidden; the lists are then left alone.
        if (shown)
            m_logic.InitializeFavoritesPage();
    });
    connect(&m_categoriesPage, &engine::Page::shownChanged, &m_categories, [this](bool shown) {
        if (shown)
            m_categories.UpdateCategoriesList();
    });
}

void FavoritesScope::OpenCategories()
{
    // Without a callback the request does nothing.
    if (m_switchPageTo)
        m_switchPageTo(CategoriesPageName);
}

void FavoritesScope::OpenOwnQuotes()
{
    if (m_switchPageTo)
        m_switchPageTo(OwnQuotesPageName);
}

void FavoritesScope::BackToFavorites()
{
    if (m_switchPageTo)
        m_switchPageTo(FavoritesPageName);
}

} // namespace favorites

// The three pages share one scope class, and their names match its page name constants; rename
// both together.
TOVI_PAGE(Favorites, favorites::FavoritesScope, Favorites);
TOVI_PAGE(Categories, favorites::FavoritesScope, Favorites);
TOVI_PAGE(OwnQuotes, favorites::FavoritesScope, Favorites);
