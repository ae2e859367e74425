#include "OwnQuotesSearch.h"

#include "OwnQuotesImport.h"
#include "search/StringHelper.h"

#include <QHash>
#include <QSet>

#include <algorithm>
#include <vector>

namespace ownquotes {

namespace {

// A stored quote written exactly as an own quote stays where it is, as do the list's own
// repeats of it; one written otherwise takes the own quote's form, unless the own quote is
// among those found already. `twinOf` gives the index in `own` of a quote's twin, or -1.
template <class TwinOf>
void replaceTwins(QStringList& found, const QStringList& own, TwinOf twinOf)
{
    QSet<QString> placed;
    for (const QString& quote : std::as_const(found)) {
        const qsizetype twin = twinOf(quote);
        if (twin >= 0 && own.at(twin) == quote)
            placed.insert(quote);
    }
    QStringList kept;
    kept.reserve(found.size());
    for (const QString& quote : std::as_const(found)) {
        const qsizetype twin = twinOf(quote);
        if (twin < 0 || own.at(twin) == quote) {
            kept.append(quote);
        } else if (!placed.contains(own.at(twin))) {
            placed.insert(own.at(twin));
            kept.append(own.at(twin));
        }
    }
    found = std::move(kept);
}

} // namespace

void AppendOwnMatches(QStringList& found, const QStringList& own, const QString& loweredKeyword)
{
    const QStringList matches = search::StringHelper::SearchQuotes(own, loweredKeyword);
    if (matches.isEmpty())
        return;
    // A stored quote with an own quote's text (an update may bring one) holds the keyword
    // exactly when the own quote does: the own quote takes its place, once. Only the quotes
    // whose signature an own quote has are folded whole, and those own quotes with them. Of
    // own quotes with one key, the last found is the twin: a QMultiHash gives a key's values
    // from the most recently inserted.
    QMultiHash<quint64, qsizetype> bySignature;
    bySignature.reserve(matches.size());
    std::vector<bool> lengths; // a key is as long as its quote
    for (qsizetype i = 0; i < matches.size(); ++i) {
        const auto n = std::size_t(matches.at(i).size());
        if (n >= lengths.size())
            lengths.resize(n + 1);
        lengths[n] = true;
        bySignature.insert(OwnQuotesImport::SignatureOf(matches.at(i)), i);
    }
    QString key;
    QString ownKey;
    const auto twinOf = [&](const QString& quote) -> qsizetype {
        if (std::size_t(quote.size()) >= lengths.size() || !lengths[std::size_t(quote.size())])
            return -1;
        auto [candidate, end] = bySignature.equal_range(OwnQuotesImport::SignatureOf(quote));
        if (candidate == end)
            return -1;
        search::StringHelper::FoldLowered(quote, key);
        for (; candidate != end; ++candidate) {
            search::StringHelper::FoldLowered(matches.at(*candidate), ownKey);
            if (ownKey == key)
                return *candidate;
        }
        return -1;
    };
    if (std::any_of(found.cbegin(), found.cend(), [&](const QString& quote) {
            const qsizetype twin = twinOf(quote);
            return twin >= 0 && matches.at(twin) != quote;
        }))
        replaceTwins(found, matches, twinOf);

    QSet<QString> seen(found.cbegin(), found.cend());
    for (const QString& quote : matches) {
        if (!seen.contains(quote)) {
            seen.insert(quote);
            found.append(quote);
        }
    }
}

} // namespace ownquotes
