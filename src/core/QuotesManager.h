#pragma once

#include <QObject>
#include <QStringList>

namespace core {

// A private copy of the complete quote list, for work that needs every quote while the home
// page shrinks its own view of the list. One per app.
class QuotesManager : public QObject {
    Q_OBJECT

public:
    using QObject::QObject;

    void InitCacheList(const QStringList& list) { cacheQuotesList = list; }
    // A copy: changing it leaves the cache as it was.
    QStringList GetCacheList() const { return cacheQuotesList; }

private:
    QStringList cacheQuotesList;
};

} // namespace core
