#pragma once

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

public:
    // What a toggle of a favorite came to. A change whose file could not be written is
    // undone, so what the user sees and what the next start finds agree.
    enum class Toggle { Added, Removed, NotSaved };

    // Loads both files (the load task's first step) before it returns.
    FavoritesLogicHandler(core::FavoritesState& state, core::FileManager& files,
                          engine::FrameClock& clock, QObject* parent = nullptr);

    Q_INVOKABLE bool CheckThisForFavorite(const QString& quote) const;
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
    Q_INVOKABLE bool ContainsThisCategory(const QString& name) const;
    Q_INVOKABLE int GetCategoryQuotesCount(const QString& name) const;
    void SetCurrentCategory(const QString& categoryName);
    void Init();
    void Save();

    int favoriteCount() const { return m_state.favoriteCount; }
    QStringList myQuoteCategories() const { return m_state.myQuoteCategories; }
    const QList<core::QuoteWithCategory>& favoriteTovis() const { return m_state.favoriteTovis; }
    core::FavoritesState& State() { return m_state; }

Q_SIGNALS:
    void favoritesChanged();
    void categoriesChanged();
    // A change of the favorites could not be written, and was undone.
    void saveFailed();

private:
    engine::Task InitFavoritesPageData();
    engine::Task SaveFavoriteList(bool* saved = nullptr);

    core::FavoritesState& m_state;
    core::FileManager& m_files;
    engine::FrameClock& m_clock;
    engine::TaskSet m_tasks;
};

} // namespace favorites
