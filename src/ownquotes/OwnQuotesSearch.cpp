#include "OwnQuotesSearch.h"

#include "search/StringHelper.h"

#include <QSet>

namespace ownquotes {

void AppendOwnMatches(QStringList& found, const QStringList& own, const QString& loweredKeyword)
{
    const QStringList matches = search::StringHelper::SearchQuotes(own, loweredKeyword);
    if (matches.isEmpty())
        return;
    QSet<QString> seen(found.cbegin(), found.cend());
    for (const QString& quote : matches) {
        if (!seen.contains(quote)) {
            seen.insert(quote);
            found.append(quote);
        }
    }
}

} // namespace ownquotes
