#include "QuoteListPrefetch.h"

#include <QFile>
#include <QtConcurrent/QtConcurrentRun>

namespace startup {

namespace {

std::optional<struct stat> stampOf(const QString& path)
{
    struct stat info {};
    if (::stat(QFile::encodeName(path).constData(), &info) != 0)
        return std::nullopt;
    return info;
}

bool sameFile(const struct stat& a, const struct stat& b)
{
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino && a.st_size == b.st_size &&
           a.st_mtim.tv_sec == b.st_mtim.tv_sec && a.st_mtim.tv_nsec == b.st_mtim.tv_nsec;
}

} // namespace

QuoteListPrefetch::QuoteListPrefetch(QString path) : m_path(std::move(path))
{
    // A first run has no list to read; the start-up then never asks.
    m_stamp = stampOf(m_path);
    if (m_stamp)
        m_read = QtConcurrent::run(
            [path = m_path] { return core::StoredFiles::Parse<core::Quotes>(path); });
}

QuoteListPrefetch::~QuoteListPrefetch()
{
    // Whatever the read holds goes with this object, not later on a pool thread.
    m_read.waitForFinished();
}

std::optional<QFuture<QuoteListPrefetch::Parsed>> QuoteListPrefetch::Take(const QString& path)
{
    if (m_taken || !m_stamp || path != m_path)
        return std::nullopt;
    m_taken = true;
    const std::optional<struct stat> now = stampOf(path);
    if (!now || !sameFile(*now, *m_stamp))
        return std::nullopt;
    return m_read;
}

} // namespace startup
