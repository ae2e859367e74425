#pragma once

#include "QuoteStore.h"

#include <QString>

#include <memory>
#include <string>

namespace server {

// One read answer in both encodings, with the entity tag of each.
struct Representation {
    std::string body;
    std::string gzip;
    std::string etag;
    std::string gzipEtag;
};

// The two read answers of one list version, built once and then served from memory to every
// request until the version changes.
struct ReadAnswers {
    ListVersion version;
    std::size_t quoteCount = 0;
    Representation versionAnswer;
    Representation quotesAnswer;

    static std::shared_ptr<const ReadAnswers> Build(const QuoteList& list);

    // The version object and the quote array, exactly as served.
    static std::string VersionJson(const ListVersion& version);
    static std::string QuotesJson(const std::vector<StoredQuote>& quotes);

    // DIR/api/version and DIR/api/quotes with a ".gz" copy of each, each file replaced whole.
    bool Export(const QString& dir, QString* error) const;
};

} // namespace server
