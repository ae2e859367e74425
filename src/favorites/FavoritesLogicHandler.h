#pragma once

#include "FavoritesCategoryAdapter.h"
#include "FavoritesQuotesAdapter.h"
#include "FileManager.h"
#include "SharedState.h"
#include "engine/FrameClock.h"
#include "engine/Task.h"

#include <QObject>

namespace favorites {

// The one owner of the favorites and the user's categories while the app runs. Every
// change is written to its file before the operation returns.
class FavoritesLogicHandler : public QObject {
    Q_OBJECT
    Q_PROPERTY(int favoriteCount READ favoriteCount NOTIFY favoritesChanged)
    Q_PROPERTY(QStringList myQuoteCategories READ myQuoteCategories NOTIFY categoriesChanged)
    // The favorites page: its tabs, its quotes and the label with their number.
    Q_PROPERTY(favorites::FavoritesCategoryAdapter* favoritesCategoryAdapter READ
                   favoritesCategoryAdapter CONSTANT)
    Q_PROPERTY(favorites::FavoritesQuotesAdapter* favoritesQuotesAdapter READ favoritesQuotesAdapter
                   CONSTANT)
    Q_PROPERTY(QString favoriteCountText READ favoriteCountText NOTIFY favoriteCountTextChanged)
    Q_PROPERTY(QString currentCategory READ currentCategory NOTIFY currentCategoryChanged)

public:
    // What a toggle of a favorite came to. A change whose file could not be written is
    // undone, so what the user sees and what the next start finds agree.
    enum class Toggle { Added, Removed, NotSaved };
    // What a tap on a quote's heart comes to, wherever the heart is: a favorite is taken out,
    // a quote is filed in "General" at once while that is the only category, and otherwise
    // the user picks the category.
    enum class HeartTap { Unfavorite, FileInDefault, PickCategory };
    Q_ENUM(HeartTap)

    // Loads both files (the load task's first step) before it returns.
    FavoritesLogicHandler(core::FavoritesState& state, core::FileManager& files,
                          engine::FrameClock& clock, QObject* parent = nullptr);

    Q_INVOKABLE bool CheckThisForFavorite(const QString& quote) const;
    HeartTap HeartTapFor(const QString& quote) const;
    // Adds the quote under `category` when no favorite has its text, or removes every
    // favorite with its text; a change that could not be saved is undone (saveFailed).
    Toggle ToggleFavorite(const QString& quote, const QString& category);
    // ToggleFavorite, answering whether the quote is a favorite afterwards: true when it
    // was added, false when it was removed.
    Q_INVOKABLE bool TryFavorite(const QString& quote, const QString& category);
    Q_INVOKABLE bool TryAddCategory(const QString& name);
    // The number of favorites removed with the category (0 for a category that does not
    // exist), or -1 for the default category and when a file could not be written.
    Q_INVOKABLE int TryRemoveCategory(const QString& name);
    // Replaces the favorites and the categories together (an import); false, with nothing
    // changed, when either file could not be written.
    bool ReplaceFavorites(const QList<core::QuoteWithCategory>& favorites,
                          const QStringList& categories);
    Q_INVOKABLE bool ContainsThisCategory(const QString& name) const;
    Q_INVOKABLE int GetCategoryQuotesCount(const QString& name) const;
    void SetCurrentCategory(const QString& categoryName);
    void Init();
    void Save();

    // The favorites page, each time it is opened: "General" chosen, both lists rebuilt.
    Q_INVOKABLE void InitializeFavoritesPage();
    void ShowCategories();
    void ShowFavoritesPerCategory();
    static constexpr double ListRebuildDelay = 0.05;

    FavoritesCategoryAdapter* favoritesCategoryAdapter() { return &m_favoritesCategoryAdapter; }
    FavoritesQuotesAdapter* favoritesQuotesAdapter() { return &m_favoritesQuotesAdapter; }
    QString favoriteCountText() const { return m_favoriteCountText; }
    QString currentCategory() const { return m_state.currentCategory; }

    int favoriteCount() const { return m_state.favoriteCount; }
    QStringList myQuoteCategories() const { return m_state.myQuoteCategories; }
    const QList<core::QuoteWithCategory>& favoriteTovis() const { return m_state.favoriteTovis; }
    core::FavoritesState& State() { return m_state; }

Q_SIGNALS:
    void favoritesChanged();
    void categoriesChanged();
    // A change of the favorites could not be written, and was undone.
    void saveFailed();
    void favoriteCountTextChanged();
    void currentCategoryChanged();

private:
    engine::Task InitFavoritesPageData();
    engine::Task SaveFavoriteList(bool* saved = nullptr);
    engine::Task ShowCategories_IEnum();
    engine::Task ShowQuotes_IEnum();

    core::FavoritesState& m_state;
    core::FileManager& m_files;
    engine::FrameClock& m_clock;
    engine::TaskSet m_tasks;
    engine::TaskSet m_pageTasks;
    FavoritesCategoryAdapter m_favoritesCategoryAdapter{*this};
    FavoritesQuotesAdapter m_favoritesQuotesAdapter{*this};
    QString m_favoriteCountText;
};

} // namespace favorites
