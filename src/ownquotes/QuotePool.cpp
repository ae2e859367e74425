/*
 * Picks the quotes to draw from for a chosen source and falls back to the full set when that
 * source is empty. The full set joins the server's list with the own quotes, after WithoutOwnTwins
 * has taken out list entries that differ from an own quote only in ways the search ignores.
 */
#include "QuotePool.h"

#include "OwnQuotesImport.h"
#include "search/StringHelper.h"

#include <QSet>

#include <algorithm>
#include <vector>

namespace ownquotes {

namespace {

// Favorites are filed with line feeds, as the home page shows them.
QStringList storedFavorites(const QList<core::QuoteWithCategory>& favorites)
{
    QStringList quotes;
    QSet<QString> seen;
    for (const core::QuoteWithCategory& favorite : favorites) {
        QString stored = favorite.Text;
        // Converted before the comparison, so that favorites differing only in the form of their
        // line breaks count as one.
        stored.replace(u'\n', u'@');
        if (stored.isEmpty() || seen.contains(stored))
            continue;
        seen.insert(stored);
        quotes.append(stored);
    }
    return quotes;
}

QStringList allQuotes(const PoolSources& from)
{
    if (!from.includeOwn || from.own.isEmpty())
        return from.list;
    QStringList quotes = WithoutOwnTwins(from.list, from.own);
    // WithoutOwnTwins leaves exact copies of own quotes in the list; this set keeps them from
    // being added twice.
    const QSet<QString> listed(quotes.cbegin(), quotes.cend());
    for (const QString& quote : from.own) {
        if (!listed.contains(quote))
            quotes.append(quote);
    }
    return quotes;
}

} // namespace

QuotePool PoolOf(core::QuoteSource source, const PoolSources& from)
{
    QuotePool pool;
    switch (source) {
    case core::QuoteSource::Favorites:
        pool.quotes = storedFavorites(from.favorites);
        break;
    case core::QuoteSource::OwnQuotes:
        pool.quotes = from.own;
        // Done before the test for emptiness, so that a list of nothing but empty entries falls
        // back too.
        pool.quotes.removeAll(QString());
        break;
    case core::QuoteSource::All:
        return {allQuotes(from), false};
    }
    // The fallback goes through allQuotes and so still respects includeOwn.
    if (pool.quotes.isEmpty())
        pool = {allQuotes(from), true};
    return pool;
}

QStringList WithoutOwnTwins(const QStringList& list, const QStringList& own)
{
    if (own.isEmpty() || list.isEmpty())
        return list;
    // Only the quotes with an own quote's signature are folded whole.
    QSet<QString> keys;
    QSet<quint64> signatures;
    std::vector<bool> lengths; // a key is as long as its quote
    const QSet<QString> exact(own.cbegin(), own.cend());
    for (const QString& quote : own) {
        keys.insert(OwnQuotesImport::KeyOf(quote));
        signatures.insert(OwnQuotesImport::SignatureOf(quote));
        const auto n = std::size_t(quote.size());
        if (n >= lengths.size())
            lengths.resize(n + 1);
        lengths[n] = true;
    }
    QString key;
    // The cheap tests come first: length, signature, then exact spelling. The bounds test must
    // precede lengths[n], which covers only lengths up to the longest own quote.
    const auto twin = [&](const QString& quote) {
        const auto n = std::size_t(quote.size());
        if (n >= lengths.size() || !lengths[n] ||
            !signatures.contains(OwnQuotesImport::SignatureOf(quote)) || exact.contains(quote))
            return false;
        search::StringHelper::FoldLowered(quote, key);
        return keys.contains(key);
    };
    // Without a twin the list is returned as it is, sharing its data instead of copying it.
    if (std::none_of(list.cbegin(), list.cend(), twin))
        return list;
    QStringList kept = list;
    kept.removeIf(twin);
    return kept;
}

} // namespace ownquotes
