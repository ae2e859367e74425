/*
 * Moves the user's settings, quotes, favorites and categories between StoredFiles and the shared
 * state structs, and rebuilds a usable state when a file gives none. Quote lists come in through a
 * load, a text or a finished background write, and own quotes are then merged into UnseenQuotes.
 * The own-quote methods keep that merge true as quotes or the setting change, using the cache to
 * bring back list quotes that had given way. Loading order matters: settings and own quotes go
 * before the quote list, and favorites before categories, because the later step reads what the
 * earlier one left in the shared state.
 */
#include "FileManager.h"

#include "CommonVariables.h"
#include "records/Categories.h"
#include "records/FavoritesList.h"
#include "records/OwnQuotes.h"
#include "records/Quotes.h"

#include <QSet>

namespace core {

// The four objects are held by reference and not owned, so they must outlive this one.
FileManager::FileManager(StoredFiles& files, QuoteState& quotes, FavoritesState& favorites,
                         QuotesManager& cache)
    : m_files(files)
    , m_quotes(quotes)
    , m_favorites(favorites)
    , m_cache(cache)
{
}

PersonalData FileManager::CreatePersonalData()
{
    // The defaults are returned even when the write fails. Neither this method nor
    // LoadPersonalData touches QuoteState, so the caller has to store the result there.
    PersonalData data;
    if (m_files.Write(CommonVariables::PersonalDataPathFile, data))
        qCDebug(lcStorage) << "[#] Created new user data file";
    return data;
}

PersonalData FileManager::LoadPersonalData()
{
    auto outcome = m_files.Read<PersonalData>(CommonVariables::PersonalDataPathFile);
    if (outcome.status == StoredFiles::ReadStatus::Unreadable)
        return PersonalData{}; // the file stays as it is; this run has the defaults
    // Both a missing and a damaged file end here and get a new file with the defaults.
    if (outcome.status != StoredFiles::ReadStatus::Loaded)
        return CreatePersonalData();
    qCDebug(lcStorage) << "[#] Loaded with succes user's data";
    return outcome.record;
}

bool FileManager::SavePersonalData()
{
    // With no file the settings live in memory only, and callers such as SetIncludeOwnQuotes carry
    // on as after a successful save.
    if (!m_files.Exists(CommonVariables::PersonalDataPathFile))
        return true;
    return m_files.Write(CommonVariables::PersonalDataPathFile, m_quotes.PersonalData);
}

bool FileManager::ReadQuotesFromTextAsset(QStringView text)
{
    return CreateQuotesList(SplitQuoteText(text));
}

QStringList FileManager::SplitQuoteText(QStringView text)
{
    // "a\n\nb" gives three pieces, the middle one empty, and "a\n" gives "a" and an empty quote.
    // Each piece is copied, so the result does not depend on the text's buffer.
    QStringList pieces;
    for (QStringView piece : text.split(u'\n'))
        pieces.append(piece.toString());
    return pieces;
}

bool FileManager::CreateQuotesList(const QStringList& result)
{
    Quotes record;
    record.List = result;
    record.LastUpdateTime = DateTime::Now();
    // The version in use is stamped on the new list, so taking it in leaves CurrentVersion as it
    // was.
    record.BuildNumber = m_quotes.CurrentVersion;
    // A list that did not reach the disk must not replace the one in use.
    if (!m_files.Write(CommonVariables::QuotesListPathFile, record))
        return false;
    takeQuotesList(record);
    return true;
}

std::optional<QString> FileManager::QuotesListTarget() const
{
    // Writing straight to the path skips the MayWrite check that a save by file name goes through,
    // so it is made here.
    if (!m_files.MayWrite(CommonVariables::QuotesListPathFile))
        return std::nullopt;
    return m_files.PathOf(CommonVariables::QuotesListPathFile);
}

bool FileManager::TakeWrittenQuotesList(const Quotes& record, const QString& failure)
{
    // Unwritten, the old list, its version and its unseen quotes stay: the next check tries
    // again.
    if (!failure.isEmpty()) {
        m_files.ReportWriteFailure(CommonVariables::QuotesListPathFile, failure);
        return false;
    }
    takeQuotesList(record);
    return true;
}

void FileManager::takeQuotesList(const Quotes& record)
{
    // This replaces the whole list, own quotes included, which is why they are merged again below.
    // The cache is not touched here.
    m_quotes.UnseenQuotes = record.List;
    m_quotes.LastQuoteUpdates = record.LastUpdateTime;
    m_quotes.CurrentVersion = record.BuildNumber;
    addOwnToUnseen();
    qCDebug(lcStorage) << "[#] Created quotes list with success";
}

FileManager::LoadResult FileManager::LoadQuotesFile()
{
    return ApplyQuotesFile(
        StoredFiles::Parse<Quotes>(m_files.PathOf(CommonVariables::QuotesListPathFile)));
}

FileManager::LoadResult FileManager::ApplyQuotesFile(StoredFiles::ParsedFile<Quotes> parsed)
{
    auto outcome = m_files.Finish(CommonVariables::QuotesListPathFile, std::move(parsed));
    if (outcome.status == StoredFiles::ReadStatus::Damaged && m_builtInQuotes) {
        ReadQuotesFromTextAsset(m_builtInQuotes());
        m_cache.InitCacheList(m_quotes.UnseenQuotes);
    } else if (outcome.status == StoredFiles::ReadStatus::Unreadable && m_builtInQuotes) {
        // The stored list stays as it is; this run shows the built-in quotes.
        m_quotes.UnseenQuotes = SplitQuoteText(m_builtInQuotes());
        m_quotes.LastQuoteUpdates = DateTime::Now();
        addOwnToUnseen();
        m_cache.InitCacheList(m_quotes.UnseenQuotes);
    }
    // The caller gets the file's own status even when the built-in quotes have just taken its
    // place. A missing file changes nothing in the shared state.
    if (outcome.status != StoredFiles::ReadStatus::Loaded)
        return outcome.status;
    m_quotes.UnseenQuotes = outcome.record.List;
    m_quotes.CurrentVersion = outcome.record.BuildNumber;
    m_quotes.LastQuoteUpdates = outcome.record.LastUpdateTime;
    // The cache gets the record's list rather than UnseenQuotes, so the stored quotes that give
    // way to own ones can still be found by ownLeaveTheDraw.
    m_cache.InitCacheList(outcome.record.List);
    addOwnToUnseen();
    qCDebug(lcStorage).noquote() << "[#] Loaded quotes from local file with version"
                                 << outcome.record.BuildNumber;
    return LoadResult::Loaded;
}

void FileManager::addOwnToUnseen()
{
    if (!m_quotes.PersonalData.IncludeOwnQuotes || m_quotes.OwnQuotes.isEmpty())
        return;
    // A list quote with an own quote's text, brought by an update say, gives way to the own
    // one, which is the user's and may be a favorite as it is written.
    if (m_withoutOwnTwins)
        m_quotes.UnseenQuotes = m_withoutOwnTwins(m_quotes.UnseenQuotes, m_quotes.OwnQuotes);
    // A set, not a look-up in the list for each own quote: the list may hold 100,000 quotes
    // and the own ones thousands, and this runs at every start.
    QSet<QString> unseen(m_quotes.UnseenQuotes.cbegin(), m_quotes.UnseenQuotes.cend());
    // Inserting as it goes also catches repeats among the own quotes: with no filter set, unseen
    // A, B and own B, C, C end as A, B, C.
    for (const QString& quote : std::as_const(m_quotes.OwnQuotes)) {
        if (!unseen.contains(quote)) {
            unseen.insert(quote);
            m_quotes.UnseenQuotes.append(quote);
        }
    }
}

void FileManager::removeFromUnseen(const QSet<QString>& quotes)
{
    if (!quotes.isEmpty())
        m_quotes.UnseenQuotes.removeIf([&](const QString& q) { return quotes.contains(q); });
}

FileManager::LoadResult FileManager::LoadOwnQuotesFile()
{
    auto outcome = m_files.Read<OwnQuotes>(CommonVariables::OwnQuotesPathFile);
    m_quotes.OwnQuotes = outcome.record.List;
    if (outcome.status == StoredFiles::ReadStatus::Loaded)
        qCDebug(lcStorage).noquote()
            << "[#] Loaded total" << m_quotes.OwnQuotes.size() << "own quotes";
    return outcome.status;
}

bool FileManager::SaveOwnQuotes(const QStringList& list)
{
    OwnQuotes record;
    record.List = list;
    if (!m_files.Write(CommonVariables::OwnQuotesPathFile, record))
        return false;
    // Quotes no longer among them leave the draw; new ones join it.
    QSet<QString> gone(m_quotes.OwnQuotes.cbegin(), m_quotes.OwnQuotes.cend());
    // What remains is the old list minus the new one: old A, B and new B, C leave only A. It has
    // to be worked out before OwnQuotes is overwritten.
    for (const QString& quote : list)
        gone.remove(quote);
    m_quotes.OwnQuotes = list;
    ownLeaveTheDraw(QStringList(gone.cbegin(), gone.cend()));
    // Runs last because the step above may bring back a list quote that matches an own quote still
    // in use; the merge filters it out again.
    addOwnToUnseen();
    return true;
}

bool FileManager::SetIncludeOwnQuotes(bool include)
{
    const bool before = m_quotes.PersonalData.IncludeOwnQuotes;
    // SavePersonalData writes the shared record, so the setting changes first and is put back if
    // the save fails, keeping memory in step with the disk.
    m_quotes.PersonalData.IncludeOwnQuotes = include;
    if (!SavePersonalData()) {
        m_quotes.PersonalData.IncludeOwnQuotes = before;
        return false;
    }
    if (include)
        addOwnToUnseen();
    else
        ownLeaveTheDraw(m_quotes.OwnQuotes);
    return true;
}

void FileManager::ownLeaveTheDraw(const QStringList& gone)
{
    if (gone.isEmpty())
        return;
    const QSet<QString> leaving(gone.cbegin(), gone.cend());
    // Every exact copy goes, including one that belongs to the quote list; the loop below appends
    // that one again from the cache.
    removeFromUnseen(leaving);
    const QStringList list = m_cache.GetCacheList();
    const QStringList others = m_withoutOwnTwins ? m_withoutOwnTwins(list, gone) : list;
    // Equal sizes mean the filter dropped nothing, so the set is left unbuilt. The size test in
    // the loop must stay with it, or the empty set would make every cached quote look like a twin.
    const QSet<QString> notTwins = others.size() == list.size()
                                       ? QSet<QString>()
                                       : QSet<QString>(others.cbegin(), others.cend());
    QSet<QString> unseen(m_quotes.UnseenQuotes.cbegin(), m_quotes.UnseenQuotes.cend());
    for (const QString& quote : list) {
        const bool gaveWay =
            leaving.contains(quote) || (others.size() != list.size() && !notTwins.contains(quote));
        // If own "Be Brave" leaves and the filter matched it to the cached "be brave", the latter
        // is appended here, once at most.
        if (gaveWay && !unseen.contains(quote)) {
            unseen.insert(quote);
            m_quotes.UnseenQuotes.append(quote);
        }
    }
}

bool FileManager::SetUpCategories()
{
    // Only the file's presence counts; its content is checked in LoadFavoritesCategories.
    if (m_files.Exists(CommonVariables::CategoriesPathFile))
        return true;
    Categories record;
    record.List = QStringList{CommonVariables::DefaultCategory};
    return m_files.Write(CommonVariables::CategoriesPathFile, record);
}

FileManager::LoadResult FileManager::LoadFavoritesFile()
{
    auto outcome = m_files.Read<FavoritesList>(CommonVariables::FavoriteListPathFile);
    if (outcome.status != StoredFiles::ReadStatus::Loaded)
        return outcome.status;
    m_favorites.favoriteCount = std::int32_t(outcome.record.Quotes.size());
    m_favorites.favoriteTovis = outcome.record.Quotes;
    qCDebug(lcStorage).noquote() << "[#] Loaded total" << m_favorites.favoriteCount
                                 << "favorite quotes";
    return LoadResult::Loaded;
}

FileManager::LoadResult FileManager::LoadFavoritesCategories()
{
    auto outcome = m_files.Read<Categories>(CommonVariables::CategoriesPathFile);
    if (outcome.status == StoredFiles::ReadStatus::Loaded) {
        m_favorites.myQuoteCategories = outcome.record.List;
        qCDebug(lcStorage).noquote()
            << "[#] Loaded total" << m_favorites.myQuoteCategories.size() << "categories";
        return LoadResult::Loaded;
    }
    // Without categories no favorite could ever be filed, since the default one cannot be
    // added by hand: start again from it and from those the favorites are filed under, so
    // that none of them drops out of sight.
    Categories record;
    // Reads the favorites in memory, so LoadFavoritesFile must have run before; otherwise only the
    // default category comes back.
    record.List = categoriesInUse();
    m_favorites.myQuoteCategories = record.List;
    if (outcome.status == StoredFiles::ReadStatus::Unreadable)
        return outcome.status; // the file stays as it is
    if (outcome.status == StoredFiles::ReadStatus::Missing)
        qCWarning(lcStorage).noquote()
            << "[!] No categories file: set one up with" << record.List.join(u", ");
    m_files.Write(CommonVariables::CategoriesPathFile, record);
    return outcome.status;
}

QStringList FileManager::categoriesInUse() const
{
    // The default comes first, then the others in order of first use: favorites under X, Y, X give
    // default, X, Y.
    QStringList names{CommonVariables::DefaultCategory};
    for (const QuoteWithCategory& favorite : m_favorites.favoriteTovis) {
        if (!names.contains(favorite.Category))
            names.append(favorite.Category);
    }
    return names;
}

bool FileManager::SaveFavoritesFile()
{
    // The count decides, not the list's size, so favoriteCount must be kept in step with
    // favoriteTovis: at 0 the stored file is deleted. Remove refuses, and this returns false, for
    // a file that could not be read earlier.
    if (m_favorites.favoriteCount == 0 && m_files.Exists(CommonVariables::FavoriteListPathFile))
        return m_files.Remove(CommonVariables::FavoriteListPathFile);
    FavoritesList record;
    record.Quotes = m_favorites.favoriteTovis;
    return m_files.Write(CommonVariables::FavoriteListPathFile, record);
}

bool FileManager::SaveFavoritesCategories()
{
    Categories record;
    record.List = m_favorites.myQuoteCategories;
    return m_files.Write(CommonVariables::CategoriesPathFile, record);
}

} // namespace core
