#pragma once

#include "FavoritesLogicHandler.h"
#include "HomeCategories.h"
#include "engine/FrameClock.h"

#include <QObject>

namespace favorites {

// The favorites subsystem of the main scene: the one owner of the favorites and categories,
// and the category strip the home page files a quote from. Built when the scene starts, so
// the first quote's heart already knows the favorites.
class FavoritesScope : public QObject {
    Q_OBJECT
    Q_PROPERTY(favorites::FavoritesLogicHandler* logic READ logic CONSTANT)
    Q_PROPERTY(favorites::HomeCategories* homeCategories READ homeCategories CONSTANT)

public:
    struct Services {
        core::FavoritesState& state;
        core::FileManager& fileManager;
        engine::FrameClock& clock;
    };

    explicit FavoritesScope(Services services, QObject* parent = nullptr);

    FavoritesLogicHandler* logic() { return &m_logic; }
    HomeCategories* homeCategories() { return &m_homeCategories; }

private:
    FavoritesLogicHandler m_logic;
    HomeCategories m_homeCategories;
};

} // namespace favorites
