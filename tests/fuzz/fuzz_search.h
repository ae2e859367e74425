#pragma once

// For the stored-file fuzzer: the search on a file's bytes must find what the search over
// the quote list read whole finds, in the same order, or refuse the file as the read does;
// and with own quotes beside it, the same own quotes after the stored ones as the list
// search's own pass adds.

#include "nrbf/RecordFile.h"
#include "ownquotes/OwnQuotesSearch.h"
#include "records/Quotes.h"
#include "search/StringHelper.h"

#include <QByteArrayView>
#include <QStringList>

#include <cstdio>
#include <cstdlib>

namespace fuzzsearch {

// `text` with its letters that fold put as they fold and the others in capitals, unit by unit.
inline QString writtenOtherwise(QString text)
{
    for (QChar& c : text) {
        const char16_t folded = search::StringHelper::FoldUnit(c.unicode());
        c = folded != c.unicode() ? QChar(folded) : c.toUpper();
    }
    return text;
}

inline void CheckSearchAlike(QByteArrayView bytes)
{
    const core::Result<core::Quotes> read = core::nrbf::ReadRecord<core::Quotes>(bytes);
    // Keywords of one and two units, with and without letters that fold, one outside the
    // first plane, and one taken from the list itself.
    QStringList keywords{QStringLiteral("ta"), QStringLiteral("ă"), QStringLiteral("a"),
                         QStringLiteral("\U0001F600"), QString()};
    if (read && !read.Value().List.isEmpty() && read.Value().List.front().size() >= 2)
        keywords.append(read.Value().List.front().left(3).toLower());
    for (const QString& keyword : keywords) {
        const core::Result<QStringList> found =
            search::StringHelper::SearchStoredQuotes(bytes, keyword);
        if (bool(found) != bool(read)) {
            std::fprintf(stderr, "fuzz_nrbf: the search on the bytes %s a file the read %s\n",
                         found ? "takes" : "refuses", read ? "takes" : "refuses");
            std::abort();
        }
        if (read &&
            found.Value() != search::StringHelper::SearchQuotes(read.Value().List, keyword)) {
            std::fprintf(stderr, "fuzz_nrbf: the search on the bytes finds other quotes\n");
            std::abort();
        }
        if (!read)
            continue;
        // Own quotes: one of their own twice and once in capitals, every other quote of the
        // list (found there already, so never added), and every third written otherwise, in
        // capitals and without diacritics, which the search takes for the same text.
        QStringList own{QStringLiteral("ta ta"), QStringLiteral("ta ta"), QStringLiteral("TA TA")};
        for (qsizetype i = 0; i < read.Value().List.size(); i += 2)
            own.append(read.Value().List[i]);
        for (qsizetype i = 1; i < read.Value().List.size(); i += 3)
            own.append(writtenOtherwise(read.Value().List[i]));
        const core::Result<QStringList> withOwn =
            search::StringHelper::SearchStoredQuotes(bytes, keyword, own);
        QStringList expected = search::StringHelper::SearchQuotes(read.Value().List, keyword);
        ownquotes::AppendOwnMatches(expected, own, keyword);
        if (!withOwn || withOwn.Value() != expected) {
            std::fprintf(stderr, "fuzz_nrbf: the search with own quotes finds other quotes\n");
            std::abort();
        }
    }
}

} // namespace fuzzsearch
