#pragma once

#include "SearchAdapter.h"
#include "StoredFiles.h"
#include "engine/FrameClock.h"
#include "engine/Page.h"
#include "engine/Task.h"
#include "favorites/FavoritesLogicHandler.h"
#include "platform/Toast.h"
#include "startup/PagesManipulator.h"

#include <QObject>

namespace search {

// The search page: a start view with the input, and a results view with the searched
// text, the number of results and the list. Every search reads the stored quote list anew
// and matches it ignoring letter case and the Romanian diacritics, then the own quotes.
class SearchQuoteManager : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString searchInput READ searchInput WRITE setSearchInput NOTIFY searchInputChanged)
    Q_PROPERTY(QString searchedKeywordText READ searchedKeywordText NOTIFY resultsChanged)
    Q_PROPERTY(QString resultCountText READ resultCountText NOTIFY resultsChanged)
    Q_PROPERTY(engine::Page* startSearching READ startSearching CONSTANT)
    Q_PROPERTY(engine::Page* resultSearching READ resultSearching CONSTANT)
    Q_PROPERTY(search::SearchAdapter* searchAdapter READ searchAdapter CONSTANT)

public:
    static inline const QString PageName = startup::PagesManipulator::SearchPageName;

    struct Services {
        core::StoredFiles& files;
        favorites::FavoritesLogicHandler& favorites;
        startup::PagesManipulator& pages;
        platform::Toast& toast;
        engine::FrameClock& clock;
        // The user's own quotes, searched after the stored list; none when not handed.
        const QStringList* ownQuotes = nullptr;
    };

    explicit SearchQuoteManager(Services services, QObject* parent = nullptr);

    Q_INVOKABLE void BeginSearch();
    Q_INVOKABLE void SwitchPanelsUI();
    Q_INVOKABLE void SelectSearchInput();
    void SearchCleanup();
    Q_INVOKABLE void ResetPrefabsOnDrag();
    // The Return key, seen by the frame that follows the press.
    Q_INVOKABLE void ReturnKeyPressed();

    QString searchInput() const { return m_searchInput; }
    void setSearchInput(const QString& text);
    QString searchedKeywordText() const { return m_searchedKeywordText; }
    QString resultCountText() const { return m_resultCountText; }
    engine::Page* startSearching() const { return m_pages.startSearching(); }
    engine::Page* resultSearching() const { return m_pages.resultSearching(); }
    SearchAdapter* searchAdapter() { return &m_searchAdapter; }
    const QStringList& searchedQuotes() const { return m_searchAdapter.searchedQuotes; }

Q_SIGNALS:
    void searchInputChanged();
    void resultsChanged();
    // The input is to take the focus (and the on-screen keyboard open).
    void inputFocusRequested();

private:
    engine::Task SearchThis(QString keyword);
    engine::Task ShowResults();

    core::StoredFiles& m_files;
    startup::PagesManipulator& m_pages;
    platform::Toast& m_toast;
    engine::FrameClock& m_clock;
    const QStringList* m_ownQuotes;
    SearchAdapter m_searchAdapter;
    engine::TaskSet m_tasks;
    QString m_searchInput;
    QString m_searchedKeywordText;
    QString m_resultCountText;
    bool m_returnPending = false;
    bool m_quotesUnreadable = false; // the last search could not read the stored list
};

} // namespace search
