/*
 * Carries a search from the typed text to the list on screen. BeginSearch checks the length,
 * SearchThis reads the stored quotes and fills the adapter's searchedQuotes, and ShowResults
 * switches the views and hands the list to the model. The two views' shown flags steer the rest:
 * SwitchPanelsUI flips both, and SearchCleanup uses it to return to the start view and empties the
 * input.
 */
#include "SearchQuoteManager.h"

#include "CommonVariables.h"
#include "LimiterHandler.h"
#include "QuotePrefab.h"
#include "StringHelper.h"
#include "records/Quotes.h"

#include <QLocale>
#include <QLoggingCategory>

#include <optional>
#include <utility>

Q_LOGGING_CATEGORY(lcSearch, "tovi.search")

namespace search {

using core::CommonVariables;

SearchQuoteManager::SearchQuoteManager(Services services, QObject* parent)
    : QObject(parent)
    , m_files(services.files)
    , m_pages(services.pages)
    , m_toast(services.toast)
    , m_clock(services.clock)
    , m_ownQuotes(services.ownQuotes)
    , m_searchAdapter({.favorites = services.favorites, .clock = services.clock})
{
}

void SearchQuoteManager::setSearchInput(const QString& text)
{
    if (text == m_searchInput)
        return;
    m_searchInput = text;
    Q_EMIT searchInputChanged();
}

void SearchQuoteManager::BeginSearch()
{
    const QString text = m_searchInput;
    // The length counts UTF-16 units of the untrimmed text, so spaces count too.
    if (text.size() < core::LimiterHandler::MIN_SEARCH_INPUT_LENGTH) {
        m_toast.Show(CommonVariables::Error_LessCharacters);
        qCDebug(lcSearch) << "Enter a larger text";
        return;
    }
    // The label below reads the result count and m_quotesUnreadable straight away, so SearchThis
    // must do all its work before its first wait. A wait added earlier in it would show the
    // previous search's count.
    m_tasks.Start(SearchThis(QLocale().toLower(text)));
    m_searchedKeywordText = text;
    // Results of an earlier search are never shown under this one's keyword: when the
    // quotes could not be read, the list is empty and the label says why.
    m_resultCountText =
        m_quotesUnreadable
            ? CommonVariables::Search_QuotesUnreadable
            : u"Rezultate - " + QString::number(m_searchAdapter.searchedQuotes.size()) + u" citate";
    Q_EMIT resultsChanged();
    // This empties the input and the model's shown rows but not searchedQuotes, so the results
    // just found survive for ShowResults. It must come before ShowResults, whose switch expects
    // the results view to be hidden.
    SearchCleanup();
    m_tasks.Start(ShowResults());
}

engine::Task SearchQuoteManager::SearchThis(QString keyword)
{
    // Read without the stored-file bookkeeping: the search only reads, and a damaged
    // list is the start-up's to put aside and tell.
    QString reason;
    QByteArray bytes;
    const auto status = StringHelper::ReadStoredFile(
        m_files.PathOf(CommonVariables::QuotesListPathFile), bytes, reason);
    std::optional<core::Result<QStringList>> found;
    if (status == core::StoredFiles::ReadStatus::Loaded) {
        found = StringHelper::SearchStoredQuotes(bytes, keyword,
                                                 m_ownQuotes ? *m_ownQuotes : QStringList());
        if (!*found)
            reason = found->GetError().ToString();
    }
    // Two failures meet here: the file did not load, which leaves `found` empty, or it loaded but
    // the search returned an error. A search without matches is neither and shows a count of 0.
    m_quotesUnreadable = !found || !*found;
    // The last search's results are let go of on a helper thread.
    if (!m_quotesUnreadable) {
        StringHelper::ReleaseLater(
            std::exchange(m_searchAdapter.searchedQuotes, std::move(*found).Value()));
    } else {
        StringHelper::ReleaseLater(std::move(m_searchAdapter.searchedQuotes));
        m_searchAdapter.searchedQuotes.clear();
        qCDebug(lcSearch) << "[#] ERROR! Please contact a game developer.";
        qCDebug(lcSearch).noquote() << "The quote list could not be read:" << reason;
    }
    co_await m_clock.WaitEndOfFrame();
}

engine::Task SearchQuoteManager::ShowResults()
{
    SwitchPanelsUI();
    // The results view is shown first, and the model is filled only once the layout has reported
    // its list ready, checked again each frame.
    while (!m_searchAdapter.viewInitialized())
        co_await m_clock.WaitNextFrame();
    m_searchAdapter.OnItemCountChangeRequested();
}

void SearchQuoteManager::SwitchPanelsUI()
{
    engine::Page* start = startSearching();
    engine::Page* results = resultSearching();
    // Both flags are flipped, not set, so the views take turns only as long as exactly one of them
    // is shown beforehand.
    const bool startWasShown = start->shown();
    start->SetShown(!startWasShown);
    results->SetShown(!results->shown());
    // SelectSearchInput runs SearchCleanup, which calls back here if the results are still shown.
    // Both flags have changed by now, so going from results to start does not loop.
    if (start->shown())
        SelectSearchInput();
}

void SearchQuoteManager::SelectSearchInput()
{
    SearchCleanup();
    Q_EMIT inputFocusRequested();
}

void SearchQuoteManager::SearchCleanup()
{
    if (resultSearching()->shown())
        SwitchPanelsUI();
    if (m_searchAdapter.viewInitialized())
        m_searchAdapter.Cleanup();
    setSearchInput(QString());
}

void SearchQuoteManager::ResetPrefabsOnDrag()
{
    // Walks a copy, so a change to the adapter's list does not disturb the loop. Closed rows
    // ignore the call.
    const QList<QuotePrefab*> rows = m_searchAdapter.Rows();
    for (QuotePrefab* row : rows)
        row->CloseIfOpen();
}

void SearchQuoteManager::ReturnKeyPressed()
{
    // Several presses before the next frame make one search.
    if (m_returnPending)
        return;
    m_returnPending = true;
    m_clock.CallNextFrame(this, [this] {
        m_returnPending = false;
        // The page is checked when the frame comes, not at the press, so a press followed by
        // leaving the page or the start view searches nothing.
        if (m_pages.currentPageName() == PageName && startSearching()->shown())
            BeginSearch();
    });
}

} // namespace search
