#pragma once

#include "CommonVariables.h"
#include "FileManager.h"
#include "QuoteListPrefetch.h"
#include "engine/FrameClock.h"
#include "engine/Task.h"

#include <QFutureWatcher>
#include <QtConcurrent/QtConcurrentRun>

namespace startup {

// Loads the stored quote list into the shared state and the cache in its first step, then
// ends at the end of the frame.
inline engine::Task GetFileQuotes(core::FileManager& files, engine::FrameClock& clock)
{
    files.LoadQuotesFile();
    co_await clock.WaitEndOfFrame();
}

// The same load with the reading and parsing done on a worker thread, so that the window
// keeps drawing however long the list is; the shared state is still set on the UI thread.
// A read of the list begun earlier (`prefetch`) is taken over when it is of this file.
inline engine::Task GetFileQuotesInBackground(core::FileManager& files, engine::FrameClock& clock,
                                              QuoteListPrefetch* prefetch = nullptr)
{
    using Parsed = core::StoredFiles::ParsedFile<core::Quotes>;
    QFutureWatcher<Parsed> watcher;
    const QString path = files.Files().PathOf(core::CommonVariables::QuotesListPathFile);
    auto finished = clock.WaitSignal(&watcher, &QFutureWatcher<Parsed>::finished);
    std::optional<QFuture<Parsed>> early = prefetch ? prefetch->Take(path) : std::nullopt;
    watcher.setFuture(early ? *early : QtConcurrent::run([path] {
        return core::StoredFiles::Parse<core::Quotes>(path);
    }));
    co_await std::move(finished);
    files.ApplyQuotesFile(watcher.result());
    co_await clock.WaitEndOfFrame();
}

} // namespace startup
