/*
 * Writes the favorites and the user's own quotes to a JSON copy and merges such a copy back in. An
 * import adds to what is there: readCopy checks the whole copy before anything changes, then the
 * own quotes are taken in, then the favorites are merged in local lists and stored by a single
 * ReplaceFavorites. Export and import both end in an Outcome of success, count and message, whose
 * message ExportTo and ImportFrom show as a toast. m_own may be null, and then own quotes are left
 * out.
 */
#include "FavoritesBackup.h"

#include "CommonVariables.h"
#include "FiledQuotes.h"
#include "LimiterHandler.h"

#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSaveFile>
#include <QUrl>

#include <optional>

namespace favorites {

using core::CommonVariables;
using core::QuoteWithCategory;
using namespace Qt::StringLiterals;

namespace {

struct Copy {
    QList<QuoteWithCategory> favorites;
    QStringList ownQuotes;
};

// The favorites and own quotes of a copy, or nothing when the JSON is not a copy of ours.
std::optional<Copy> readCopy(const QByteArray& json)
{
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(json, &error);
    if (error.error != QJsonParseError::NoError || !document.isObject())
        return std::nullopt;
    const QJsonObject root = document.object();
    // toInt gives -1 for a version that is missing or not a whole number; any version but the
    // current one refuses the copy.
    if (root.value(u"format"_s).toString() != FavoritesBackup::Format ||
        root.value(u"formatVersion"_s).toInt(-1) != FavoritesBackup::FormatVersion ||
        !root.value(u"favorites"_s).isArray())
        return std::nullopt;
    QList<QuoteWithCategory> quotes;
    const QJsonArray entries = root.value(u"favorites"_s).toArray();
    for (const QJsonValue& entry : entries) {
        // toObject gives an empty object for an entry of another type, so both values can be read
        // ahead of the isObject check. One bad entry refuses the whole copy, but an empty category
        // is accepted and ends up as the default one.
        const QJsonValue text = entry.toObject().value(u"text"_s);
        const QJsonValue category = entry.toObject().value(u"category"_s);
        if (!entry.isObject() || !text.isString() || !category.isString() ||
            text.toString().isEmpty())
            return std::nullopt;
        quotes.append({text.toString(), category.toString()});
    }
    Copy copy{quotes, {}};
    const QJsonValue own = root.value(u"ownQuotes"_s);
    // A copy without ownQuotes is accepted, and toArray then gives an empty list; a value of
    // another type refuses the copy.
    if (!own.isUndefined() && !own.isArray())
        return std::nullopt;
    for (const QJsonValue& entry : own.toArray()) {
        if (!entry.isString())
            return std::nullopt;
        copy.ownQuotes.append(entry.toString());
    }
    return copy;
}

} // namespace

FavoritesBackup::FavoritesBackup(FavoritesLogicHandler& favorites, platform::Toast& toast,
                                 QString appVersion, QObject* parent)
    : QObject(parent)
    , m_favorites(favorites)
    , m_toast(toast)
    , m_appVersion(std::move(appVersion))
{
}

QString FavoritesBackup::QuotesText(int count)
{
    if (count == 1)
        return u"1 citat"_s;
    // Romanian puts "de" before the noun when the last two digits are 00 or 20 to 99: 19 citate,
    // 20 de citate, 100 de citate, but 101 citate. Zero is excepted and gives 0 citate.
    const int lastTwo = count % 100;
    const bool withDe = count != 0 && (lastTwo == 0 || lastTwo >= 20);
    return QString::number(count) + (withDe ? u" de citate"_s : u" citate"_s);
}

QByteArray FavoritesBackup::ExportJson() const
{
    QJsonArray entries;
    for (const QuoteWithCategory& quote : m_favorites.favoriteTovis())
        entries.append(QJsonObject{{u"text"_s, quote.Text}, {u"category"_s, quote.Category}});
    const QJsonObject root{
        {u"format"_s, Format},
        {u"formatVersion"_s, FormatVersion},
        {u"app"_s, u"Tovi"_s},
        {u"appVersion"_s, m_appVersion},
        {u"exported"_s, now().toString(Qt::ISODate)},
        {u"categories"_s, QJsonArray::fromStringList(m_favorites.myQuoteCategories())},
        {u"favorites"_s, entries},
        {u"ownQuotes"_s, QJsonArray::fromStringList(m_own ? m_own->StoredQuotes() : QStringList())},
    };
    return QJsonDocument(root).toJson(QJsonDocument::Indented);
}

FavoritesBackup::Outcome FavoritesBackup::Export(const QString& path) const
{
    const QByteArray json = ExportJson();
    QSaveFile file(path);
    // QSaveFile writes to a temporary file and replaces the target only in commit, so an error on
    // the way leaves an earlier copy at that path as it was.
    if (!file.open(QIODevice::WriteOnly) || file.write(json) != json.size() || !file.commit())
        return {false, 0, Text_NotWritten};
    const int count = int(m_favorites.favoriteTovis().size());
    return {true, count, u"Copia favoritelor a fost salvată: "_s + QuotesText(count) + u'.'};
}

FavoritesBackup::Outcome FavoritesBackup::ImportJson(const QByteArray& json)
{
    const std::optional<Copy> read = readCopy(json);
    if (!read)
        return {false, 0, Text_Refused};
    const QList<QuoteWithCategory>* copy = &read->favorites;
    // The own quotes first: favorites of them then find them there.
    int ownAdded = 0;
    if (m_own && !read->ownQuotes.isEmpty()) {
        // An empty result means the own quotes could not be saved; the import then ends before the
        // favorites are touched.
        const std::optional<int> taken = m_own->TakeInCopy(read->ownQuotes);
        if (!taken)
            return {false, 0, CommonVariables::Storage_SaveFailed};
        ownAdded = *taken;
    }
    // Starts with a space because it follows another sentence in the message, and stays empty when
    // no own quote was new.
    const QString ownText =
        ownAdded == 0 ? QString()
                      : u" Printre citatele tale: "_s + QuotesText(ownAdded) + u" în plus."_s;

    // Both lists are working copies: the loop below changes them, and the stored favorites stay as
    // they are until ReplaceFavorites.
    QList<QuoteWithCategory> favorites = m_favorites.favoriteTovis();
    QStringList categories = m_favorites.myQuoteCategories();
    if (!categories.contains(CommonVariables::DefaultCategory))
        categories.prepend(CommonVariables::DefaultCategory);
    int added = 0;
    for (const QuoteWithCategory& quote : *copy) {
        // The list grows as the loop runs, so an entry is also checked against those just added
        // from the same copy.
        if (FiledQuotes::ContainsQuote(favorites, quote.Text))
            continue;
        // The default category stands in for a name that is too short or too long, such as "ab",
        // and for a new name when there is no room. With a limit of 10 and 9 categories present,
        // the first new name takes the tenth place and quotes of a second new name go to the
        // default category.
        QString category = CommonVariables::DefaultCategory;
        const qsizetype length = quote.Category.size();
        if (length >= 3 && length <= core::LimiterHandler::MAX_CHARS_IN_INPUTS) {
            const QString name = FiledQuotes::FormatCategoryName(quote.Category);
            if (name.compare(CommonVariables::DefaultCategory, Qt::CaseInsensitive) == 0) {
                // the default category, in whatever letter case the copy holds it
            } else if (categories.contains(name)) {
                category = name;
            } else if (categories.size() < core::LimiterHandler::MAX_CATEGORIES) {
                categories.append(name);
                category = name;
            }
        }
        FiledQuotes::AddQuote(favorites, FiledQuotes::CanonicalQuote(quote.Text), category);
        ++added;
    }
    if (added == 0 && ownAdded == 0)
        return {true, 0, u"Nimic nou: toate citatele copiei sunt deja la favorite."_s};
    // Only own quotes were new, so the favorites need no saving; the count stays 0 because it
    // counts favorites alone.
    if (added == 0)
        return {true, 0, (u"Nimic nou la favorite."_s + ownText)};
    if (!m_favorites.ReplaceFavorites(favorites, categories))
        return {false, 0, CommonVariables::Storage_SaveFailed};
    return {true, added, u"Au fost adăugate la favorite "_s + QuotesText(added) + u'.' + ownText};
}

FavoritesBackup::Outcome FavoritesBackup::Import(const QString& path)
{
    const QFileInfo info(path);
    if (!info.exists() || !info.isFile())
        return {false, 0, Text_NotRead};
    if (info.size() > MaxFileBytes)
        return {false, 0, Text_Refused};
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {false, 0, Text_NotRead};
    // The size was checked before opening; the cap on the read keeps memory bounded if the file
    // has grown since.
    return ImportJson(file.read(MaxFileBytes + 1));
}

void FavoritesBackup::ExportTo(const QUrl& file)
{
    // A file URL becomes a local path; another kind of URL is passed on as its full text.
    m_toast.Show(Export(file.isLocalFile() ? file.toLocalFile() : file.toString()).message);
}

void FavoritesBackup::ImportFrom(const QUrl& file)
{
    const Outcome outcome = Import(file.isLocalFile() ? file.toLocalFile() : file.toString());
    m_toast.Show(outcome.message);
    // The page is set up again only if favorites were added: count is 0 on failure and when just
    // own quotes came in.
    if (outcome.count > 0)
        m_favorites.InitializeFavoritesPage();
}

} // namespace favorites
