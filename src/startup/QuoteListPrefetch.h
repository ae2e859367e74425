#pragma once

#include "StoredFiles.h"
#include "records/Quotes.h"

#include <QFuture>
#include <QString>

#include <optional>
#include <sys/stat.h>

namespace startup {

// The stored quote list, read on a worker thread from the first moments of the process:
// on a later run, parsing it is what the start-up waits for longest, so it begins before
// the application object and everything else is made. The start-up task takes the read over
// when it comes to read the list itself; a read of another file, or of a file that has
// changed since, is not handed out, and the task reads the list again.
class QuoteListPrefetch {
public:
    using Parsed = core::StoredFiles::ParsedFile<core::Quotes>;

    // Starts reading `path` now.
    explicit QuoteListPrefetch(QString path);
    ~QuoteListPrefetch();
    QuoteListPrefetch(const QuoteListPrefetch&) = delete;
    QuoteListPrefetch& operator=(const QuoteListPrefetch&) = delete;

    // The read, if it is of `path` and the file there is still the one it read; only once.
    std::optional<QFuture<Parsed>> Take(const QString& path);

private:
    QString m_path;
    std::optional<struct stat> m_stamp; // the file as it was when the read began
    QFuture<Parsed> m_read;
    bool m_taken = false;
};

} // namespace startup
