#pragma once

#include <QStringList>

namespace core {

// A private copy of the complete quote list, for work that needs every quote while the home
// page shrinks its own view of the list.
class QuotesManager {
public:
    void InitCacheList(const QStringList& list) { cacheQuotesList = list; }
    // A copy: changing it leaves the cache as it was.
    QStringList GetCacheList() const { return cacheQuotesList; }

private:
    QStringList cacheQuotesList;
};

} // namespace core
