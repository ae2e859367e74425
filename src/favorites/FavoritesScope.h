#pragma once

#include "CategoriesManager.h"
#include "FavoritesBackup.h"
#include "FavoritesLogicHandler.h"
#include "HomeCategories.h"
#include "OwnQuotesManager.h"
#include "engine/FrameClock.h"
#include "engine/Page.h"
#include "platform/Toast.h"

#include <QObject>

#include <functional>

namespace favorites {

// The favorites subsystem of the main scene: the one owner of the favorites and categories,
// the category strip the home page files a quote from, the favorites page with its copy to
// and from a file, the category page and the page of the user's own quotes. Built when the scene
// starts, so the first quote's heart already knows the favorites.
class FavoritesScope : public QObject {
    Q_OBJECT
    Q_PROPERTY(favorites::FavoritesLogicHandler* logic READ logic CONSTANT)
    Q_PROPERTY(favorites::HomeCategories* homeCategories READ homeCategories CONSTANT)
    Q_PROPERTY(engine::Page* favoritesPage READ favoritesPage CONSTANT)
    Q_PROPERTY(engine::Page* categoriesPage READ categoriesPage CONSTANT)
    Q_PROPERTY(favorites::CategoriesManager* categories READ categories CONSTANT)
    Q_PROPERTY(favorites::FavoritesBackup* backup READ backup CONSTANT)
    Q_PROPERTY(engine::Page* ownQuotesPage READ ownQuotesPage CONSTANT)
    Q_PROPERTY(favorites::OwnQuotesManager* ownQuotes READ ownQuotes CONSTANT)

public:
    static inline const QString FavoritesPageName = QStringLiteral("Favorites");
    static inline const QString CategoriesPageName = QStringLiteral("Categories");
    static inline const QString OwnQuotesPageName = QStringLiteral("OwnQuotes");

    struct Services {
        core::FavoritesState& state;
        core::FileManager& fileManager;
        // The two pages as the page switcher shows and hides them.
        engine::Page& favoritesPage;
        engine::Page& categoriesPage;
        engine::Page& ownQuotesPage;
        // The own quotes live in the quote state, beside the stored list they must not repeat.
        core::QuoteState& quotes;
        const core::QuotesManager& cache;
        // Asks the page switcher for a page by name.
        std::function<void(const QString&)> switchPageTo;
        platform::Toast& toast;
        engine::FrameClock& clock;
    };

    explicit FavoritesScope(Services services, QObject* parent = nullptr);

    // The favorites page's button to the category page, and the way back.
    Q_INVOKABLE void OpenCategories();
    Q_INVOKABLE void BackToFavorites();
    // The favorites page's way to the own quotes ("Citatele mele"); back is to the favorites.
    Q_INVOKABLE void OpenOwnQuotes();

    FavoritesLogicHandler* logic() { return &m_logic; }
    HomeCategories* homeCategories() { return &m_homeCategories; }
    engine::Page* favoritesPage() { return &m_favoritesPage; }
    engine::Page* categoriesPage() { return &m_categoriesPage; }
    CategoriesManager* categories() { return &m_categories; }
    FavoritesBackup* backup() { return &m_backup; }
    engine::Page* ownQuotesPage() { return &m_ownQuotesPage; }
    OwnQuotesManager* ownQuotes() { return &m_ownQuotes; }

private:
    engine::Page& m_favoritesPage;
    engine::Page& m_categoriesPage;
    engine::Page& m_ownQuotesPage;
    std::function<void(const QString&)> m_switchPageTo;
    FavoritesLogicHandler m_logic;
    HomeCategories m_homeCategories;
    CategoriesManager m_categories;
    FavoritesBackup m_backup;
    OwnQuotesManager m_ownQuotes;
};

} // namespace favorites
