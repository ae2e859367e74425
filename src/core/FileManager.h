#pragma once

#include "QuotesManager.h"
#include "SharedState.h"
#include "StoredFiles.h"
#include "records/Quotes.h"

#include <QSet>

#include <functional>
#include <optional>

namespace core {

// The operations on the app's stored files and the shared state they feed.
//
// Damaged files are put aside by StoredFiles and the operation falls back: defaults for the
// personal data, the built-in list for the quotes, no favorites, and a categories file with
// the default category and those the favorites are filed under (as when the file is
// missing). A file that cannot be read gets the same fallback in memory only, and is left
// as it is. Saves report whether the file was written.
class FileManager {
public:
    using LoadResult = StoredFiles::ReadStatus;

    FileManager(StoredFiles& files, QuoteState& quotes, FavoritesState& favorites,
                QuotesManager& cache);

    // The built-in quote text, used when the stored list turns out to be damaged.
    void SetBuiltInQuotes(std::function<QString()> text) { m_builtInQuotes = std::move(text); }
    // The list without the quotes that have an own quote's text as the search compares texts
    // (it folds letters the core does not know of): the home page draws the own quote for
    // them. Without it, only a quote written exactly alike is drawn once for both.
    using TwinFilter = std::function<QStringList(const QStringList& list, const QStringList& own)>;
    void SetOwnTwinFilter(TwinFilter filter) { m_withoutOwnTwins = std::move(filter); }

    // Personal data.
    PersonalData CreatePersonalData();
    PersonalData LoadPersonalData();
    bool SavePersonalData(); // true when written, or when there was no file to write

    // The quote list.
    // One quote per line feed, exactly as it stands: nothing trimmed, a carriage return kept,
    // an empty piece an empty quote.
    static QStringList SplitQuoteText(QStringView text);
    bool ReadQuotesFromTextAsset(QStringView text);
    // Stores `result` as the quote list; the shared state takes it only once it is written.
    bool CreateQuotesList(const QStringList& result);
    // A list encoded and written off the UI thread: the path to write it to (none when the
    // stored file must be left as it is), then the list taken in once written, its BuildNumber
    // becoming the current version, or the failure reported.
    std::optional<QString> QuotesListTarget() const;
    bool TakeWrittenQuotesList(const Quotes& record, const QString& failure);
    // Loads the stored list into the shared state and the cache. A damaged file is replaced
    // by the built-in list when one is set.
    LoadResult LoadQuotesFile();
    // The same, for a quote file parsed elsewhere (off the UI thread at start-up).
    LoadResult ApplyQuotesFile(StoredFiles::ParsedFile<Quotes> parsed);

    // Favorites and categories.
    bool SetUpCategories();
    LoadResult LoadFavoritesFile();
    LoadResult LoadFavoritesCategories();
    bool SaveFavoritesFile();
    bool SaveFavoritesCategories();

    // The user's own quotes. Loading fills QuoteState::OwnQuotes (a damaged file is put
    // aside and the list starts empty, as when it is missing); saving writes `list` and only
    // then makes it the one in use, with UnseenQuotes following it.
    LoadResult LoadOwnQuotesFile();
    bool SaveOwnQuotes(const QStringList& list);
    // Whether the home page draws the own quotes too: stored, then UnseenQuotes follows.
    bool SetIncludeOwnQuotes(bool include);

    StoredFiles& Files() { return m_files; }

private:
    QStringList categoriesInUse() const;
    void takeQuotesList(const Quotes& record);
    // UnseenQuotes takes in the own quotes it lacks, when the home page draws them.
    void addOwnToUnseen();
    void removeFromUnseen(const QSet<QString>& quotes);
    // Own quotes leave the draw: the list's quotes written as they are, or with their text,
    // come back into it.
    void ownLeaveTheDraw(const QStringList& gone);

    StoredFiles& m_files;
    QuoteState& m_quotes;
    FavoritesState& m_favorites;
    QuotesManager& m_cache;
    std::function<QString()> m_builtInQuotes;
    TwinFilter m_withoutOwnTwins;
};

} // namespace core
