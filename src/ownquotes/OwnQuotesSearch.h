#pragma once

#include <QStringList>

namespace ownquotes {

// The search's pass over the own quotes: those that hold the keyword (lower-cased already)
// as the search matches a stored quote, after the stored ones found and in their own order,
// each once. A stored quote found with an own quote's text, as the search compares texts,
// is that own quote, in the stored one's place.
void AppendOwnMatches(QStringList& found, const QStringList& own, const QString& loweredKeyword);

} // namespace ownquotes
