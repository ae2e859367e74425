#include "OwnQuotesSearch.h"

#include "OwnQuotesImport.h"
#include "search/StringHelper.h"

#include <QHash>
#include <QSet>

#include <algorithm>

namespace ownquotes {

namespace {

// A stored quote written exactly as an own quote stays where it is, as do the list's own
// repeats of it; one written otherwise takes the own quote's form, unless the own quote is
// among those found already.
template <class TwinOf>
void replaceTwins(QStringList& found, const QHash<QString, QString>& ownByKey, TwinOf twinOf)
{
    QSet<QString> placed;
    for (const QString& quote : std::as_const(found)) {
        const auto twin = twinOf(quote);
        if (twin != ownByKey.cend() && *twin == quote)
            placed.insert(quote);
    }
    QStringList kept;
    kept.reserve(found.size());
    for (const QString& quote : std::as_const(found)) {
        const auto twin = twinOf(quote);
        if (twin == ownByKey.cend() || *twin == quote) {
            kept.append(quote);
        } else if (!placed.contains(*twin)) {
            placed.insert(*twin);
            kept.append(*twin);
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
    // exactly when the own quote does: the own quote takes its place, once.
    QHash<QString, QString> ownByKey;
    QSet<qsizetype> lengths; // a key is as long as its quote
    for (const QString& quote : matches) {
        ownByKey.insert(OwnQuotesImport::KeyOf(quote), quote);
        lengths.insert(quote.size());
    }
    const auto twinOf = [&](const QString& quote) {
        return lengths.contains(quote.size()) ? ownByKey.constFind(OwnQuotesImport::KeyOf(quote))
                                              : ownByKey.cend();
    };
    if (std::any_of(found.cbegin(), found.cend(), [&](const QString& quote) {
            const auto twin = twinOf(quote);
            return twin != ownByKey.cend() && *twin != quote;
        }))
        replaceTwins(found, ownByKey, twinOf);

    QSet<QString> seen(found.cbegin(), found.cend());
    for (const QString& quote : matches) {
        if (!seen.contains(quote)) {
            seen.insert(quote);
            found.append(quote);
        }
    }
}

} // namespace ownquotes
