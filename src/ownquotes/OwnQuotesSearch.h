#pragma once

#include <QStringList>

namespace ownquotes {

// The search's pass over the own quotes: those that hold the keyword (lower-cased already)
// as the search matches a stored quote, after the stored ones found and in their own order,
// each once.
void AppendOwnMatches(QStringList& found, const QStringList& own, const QString& loweredKeyword);

} // namespace ownquotes
