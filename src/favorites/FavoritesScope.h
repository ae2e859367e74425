#pragma once

#include "CategoriesManager.h"
#include "FavoritesBackup.h"
#include "FavoritesLogicHandler.h"
#include "HomeCategories.h"
#include "engine/FrameClock.h"
#include "engine/Page.h"
#include "platform/Toast.h"

#include <QObject>

#include <functional>

namespace favorites {

// The favorites subsystem of the main scene: the one owner of the favorites and categories,
// the category strip the home page files a quote from, the favorites page with its copy to
// and from a file, and the category page. Built when the scene starts, so the first quote's
// heart already knows the favorites.
class FavoritesScope : public QObject {
    Q_OBJECT
    Q_PROPERTY(favorites::FavoritesLogicHandler* logic READ logic CONSTANT)
    Q_PROPERTY(favorites::HomeCategories* homeCategories READ homeCategories CONSTANT)
    Q_PROPERTY(engine::Page* favoritesPage READ favoritesPage CONSTANT)
    Q_PROPERTY(engine::Page* categoriesPage READ categoriesPage CONSTANT)
    Q_PROPERTY(favorites::CategoriesManager* categories READ categories CONSTANT)
    Q_PROPERTY(favorites::FavoritesBackup* backup READ backup CONSTANT)

public:
    static inline const QString FavoritesPageName = QStringLiteral("Favorites");
    static inline const QString CategoriesPageName = QStringLiteral("Categories");

    struct Services {
        core::FavoritesState& state;
        core::FileManager& fileManager;
        // The two pages as the page switcher shows and hides them.
        engine::Page& favoritesPage;
        engine::Page& categoriesPage;
        // Asks the page switcher for a page by name.
        std::function<void(const QString&)> switchPageTo;
        platform::Toast& toast;
        engine::FrameClock& clock;
    };

    explicit FavoritesScope(Services services, QObject* parent = nullptr);

    // The favorites page's button to the category page, and the way back.
    Q_INVOKABLE void OpenCategories();
    Q_INVOKABLE void BackToFavorites();

    FavoritesLogicHandler* logic() { return &m_logic; }
    HomeCategories* homeCategories() { return &m_homeCategories; }
    engine::Page* favoritesPage() { return &m_favoritesPage; }
    engine::Page* categoriesPage() { return &m_categoriesPage; }
    CategoriesManager* categories() { return &m_categories; }
    FavoritesBackup* backup() { return &m_backup; }

private:
    engine::Page& m_favoritesPage;
    engine::Page& m_categoriesPage;
    std::function<void(const QString&)> m_switchPageTo;
    FavoritesLogicHandler m_logic;
    HomeCategories m_homeCategories;
    CategoriesManager m_categories;
    FavoritesBackup m_backup;
};

} // namespace favorites
