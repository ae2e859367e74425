#pragma once

// The shared state and the platform's test doubles over a data folder of its own, and the
// home subsystem built from them the way the main scene builds it, through HomeScope. A test
// writes the files it needs first, then calls Build(), handing its own clipboard and toast
// where it watches them.

#include "CommonVariables.h"
#include "FileManager.h"
#include "engine/Page.h"
#include "favorites/FavoritesScope.h"
#include "home/HomeScope.h"
#include "platform/doubles/PlatformDoubles.h"

#include <QTemporaryDir>

#include <optional>

struct HomeFixture {
    static constexpr double Frame = 1.0 / 60.0;

    explicit HomeFixture(std::uint32_t seed = 7) : random(seed) {}
    HomeFixture(const HomeFixture&) = delete;
    HomeFixture& operator=(const HomeFixture&) = delete;

    // The favorites load their files here; the home page is built but not started, so that
    // a test can set what it opens with before GlobalManager::Init.
    void Build() { Build(clipboard, toast); }
    void Build(platform::Clipboard& clipboardToUse, platform::Toast& toastToUse)
    {
        favoritesScope.emplace(favorites::FavoritesScope::Services{.state = favoritesState,
                                                                   .fileManager = fileManager,
                                                                   .favoritesPage = favoritesPage,
                                                                   .categoriesPage = categoriesPage,
                                                                   .ownQuotesPage = ownQuotesPage,
                                                                   .quotes = quotes,
                                                                   .cache = cache,
                                                                   .switchPageTo = {},
                                                                   .toast = toastToUse,
                                                                   .clock = clock});
        scope.emplace(home::HomeScope::Services{.page = homePage,
                                                .quotes = quotes,
                                                .fileManager = fileManager,
                                                .favorites = *favoritesScope->logic(),
                                                .homeCategories = *favoritesScope->homeCategories(),
                                                .clipboard = clipboardToUse,
                                                .toast = toastToUse,
                                                .share = share,
                                                .gallery = gallery,
                                                .speech = speech,
                                                .music = music,
                                                .clock = clock,
                                                .random = random});
    }

    // Moves on `seconds` from now, in frames of 1/60 s.
    void advance(double seconds) { clock.AdvanceBy(seconds, Frame); }

    QTemporaryDir folder;
    core::StoredFiles files{folder.path()};
    core::QuoteState quotes;
    core::FavoritesState favoritesState;
    core::QuotesManager cache;
    core::FileManager fileManager{files, quotes, favoritesState, cache};
    engine::FrameClock clock;
    engine::Random random;
    platform::doubles::RecordingClipboard clipboard;
    platform::doubles::RecordingToast toast;
    platform::doubles::RecordingShare share;
    platform::doubles::RecordingGallerySaver gallery;
    platform::doubles::RecordingSpeech speech;
    platform::doubles::RecordingMusicDuck music;
    engine::Page homePage{core::CommonVariables::HomepageObjectName};
    engine::Page favoritesPage{favorites::FavoritesScope::FavoritesPageName};
    engine::Page categoriesPage{favorites::FavoritesScope::CategoriesPageName};
    engine::Page ownQuotesPage{favorites::FavoritesScope::OwnQuotesPageName};
    std::optional<favorites::FavoritesScope> favoritesScope;
    std::optional<home::HomeScope> scope;
};
