// Download and install of a 100,000-quote list from a local tovi-server over HTTPS: the time
// from the version request to the list stored and in use, and the longest gap between two
// ticks of a 60 Hz timer on the UI thread meanwhile (what the user would see as a dropped
// frame). The frame clock is driven in real time, as in the app.
//
//   update 100000 quotes: total T ms, longest frame F ms

#include "../BenchQuotes.h"
#include "FileManager.h"
#include "QuotesManager.h"
#include "SharedState.h"
#include "ToviServerFixture.h"
#include "client/VersionManager.h"
#include "engine/FrameDriver.h"
#include "platform/desktop/NetworkWebClient.h"
#include "platform/doubles/PlatformDoubles.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QTimer>

#include <algorithm>
#include <cstdio>

namespace {

// One round's result, also used in main() for the best values so far. The times count only when
// stored is true.
struct Figures {
    double totalMs = 0;
    double longestFrameMs = 0;
    bool stored = false;
};

// Everything is built anew in a temporary folder, so no round finds the list an earlier one
// downloaded.
Figures runOnce(const ToviServerFixture& server, std::int32_t localVersion)
{
    QTemporaryDir dir;
    engine::FrameClock clock;
    core::StoredFiles files(dir.path());
    core::QuoteState quotes;
    core::FavoritesState favorites;
    core::QuotesManager cache;
    core::FileManager fileManager(files, quotes, favorites, cache);
    quotes.PersonalData = fileManager.LoadPersonalData();
    quotes.CurrentVersion = localVersion;
    // The round begins with a single quote, which lets the size check at the end tell a downloaded
    // list from this one.
    fileManager.CreateQuotesList({QStringLiteral("Un citat de început")});
    cache.InitCacheList(quotes.UnseenQuotes);

    platform::NetworkWebClient web;
    web.AddCaFile(server.CaFile());
    platform::doubles::SwitchableConnectivity online;
    online.connected = true;
    platform::doubles::RecordingNotifications notifications;
    const client::ServerAddress address(server.BaseUrl());
    client::VersionManager versions({.download = {.web = web,
                                                  .server = address,
                                                  .quotes = quotes,
                                                  .files = fileManager,
                                                  .cache = cache,
                                                  .clock = clock},
                                     .connectivity = online,
                                     .notifications = &notifications});
    engine::FrameDriver driver(clock);

    Figures figures;
    QElapsedTimer sinceTick;
    QTimer frames;
    frames.setTimerType(Qt::PreciseTimer);
    frames.setInterval(16);
    // Each tick records the time since the one before, so a UI thread blocked for 40 ms shows up
    // as a gap of at least 40 ms, against about 16 ms when nothing holds it up.
    QObject::connect(&frames, &QTimer::timeout, [&] {
        figures.longestFrameMs =
            std::max(figures.longestFrameMs, double(sinceTick.nsecsElapsed()) / 1e6);
        sinceTick.restart();
    });

    QElapsedTimer total;
    total.start();
    // Started before the download, so the first tick measures a valid timer and includes any work
    // DownloadUpdates() does before it returns.
    sinceTick.start();
    frames.start();
    // Declared last and so destroyed first: a check still unfinished at the time limit goes before
    // the objects it works with.
    engine::Task check = versions.DownloadUpdates();
    // The timer and the download need this thread's event loop, which runs only inside this call.
    // The 60 s limit ends a round that would otherwise never finish.
    while (!check.Done() && total.elapsed() < 60'000)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
    figures.totalMs = double(total.nsecsElapsed()) / 1e6;
    figures.stored = versions.listReplaced() && cache.GetCacheList().size() > 1;
    return figures;
}

} // namespace

int main(int argc, char* argv[])
{
    QCoreApplication application(argc, argv);
    constexpr int Count = 100'000;
    // Five rounds by default; an argument of 3 gives three, while 0 or text that is no number
    // becomes 1.
    const int rounds = argc > 1 ? std::max(1, QByteArray(argv[1]).toInt()) : 5;

    ToviServerFixture server;
    if (!server.ImportQuotes(bench::makeQuotes(Count).List) || !server.Start()) {
        std::fprintf(stderr, "bench_update: %s\n", qUtf8Printable(server.Error()));
        return 1;
    }
    // The high start values make the first round replace them. Each minimum is kept separately, so
    // the two printed figures can come from different rounds.
    Figures best{1e9, 1e9, true};
    for (int round = 0; round < rounds; ++round) {
        const Figures f = runOnce(server, 0);
        // A round that stored nothing would give a misleadingly short time, so it ends the run.
        if (!f.stored) {
            std::fprintf(stderr, "bench_update: the list was not stored\n");
            return 1;
        }
        std::printf("  round %d: total %.1f ms, longest frame %.1f ms\n", round + 1, f.totalMs,
                    f.longestFrameMs);
        best.totalMs = std::min(best.totalMs, f.totalMs);
        best.longestFrameMs = std::min(best.longestFrameMs, f.longestFrameMs);
    }
    std::printf("update %d quotes: total %.1f ms, longest frame %.1f ms\n", Count, best.totalMs,
                best.longestFrameMs);
    server.Stop();
    return 0;
}
