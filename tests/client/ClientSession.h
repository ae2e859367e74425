#pragma once

#include "../unit/TestSupport.h"
#include "FileManager.h"
#include "QuotesManager.h"
#include "SharedState.h"
#include "StoredFiles.h"
#include "client/VersionManager.h"
#include "engine/FrameClock.h"
#include "ownquotes/QuotePool.h"
#include "platform/desktop/NetworkWebClient.h"
#include "platform/doubles/PlatformDoubles.h"
#include "records/Quotes.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QTemporaryDir>

// The app's side of the server in a data folder of its own: its state, its stored files and
// a real web client that trusts the test CA. The frame clock is driven by hand; network
// answers arrive through the event loop.
struct ClientSession {
    class Online : public platform::Connectivity {
    public:
        bool IsConnected() const override { return connected; }
        bool connected = true;
    };

    ClientSession(const QString& baseUrl, const QString& caFile, int timeoutMs = 10'000)
        : files(dir.path())
        , fileManager(files, quotes, favorites, cache)
        , web(timeoutMs)
        , server(baseUrl)
        , versions({.download = {.web = web,
                                 .server = server,
                                 .quotes = quotes,
                                 .files = fileManager,
                                 .cache = cache,
                                 .clock = clock},
                    .connectivity = online,
                    .notifications = &notifications})
    {
        if (!caFile.isEmpty())
            web.AddCaFile(caFile);
        // As the app has it: a list quote with an own quote's text gives way to it.
        fileManager.SetOwnTwinFilter(&ownquotes::WithoutOwnTwins);
        quotes.PersonalData = fileManager.LoadPersonalData();
    }

    // A stored list in use, as a later start leaves it.
    void StoreList(const QStringList& list, std::int32_t version)
    {
        quotes.CurrentVersion = version;
        fileManager.CreateQuotesList(list);
        cache.InitCacheList(list);
    }

    core::Quotes StoredList()
    {
        return files.Read<core::Quotes>(core::CommonVariables::QuotesListPathFile).record;
    }

    // Frames until `done` holds, letting the network answer in between; false after 20 s.
    // Each frame lasts as long as it took, as under the app's frame driver: the calls'
    // deadlines run on this clock, so a clock raced ahead would cut the server off.
    template <class Condition>
    bool RunUntil(Condition done)
    {
        QDeadlineTimer deadline(20'000);
        QElapsedTimer frame;
        frame.start();
        while (!done()) {
            if (deadline.hasExpired())
                return false;
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
            const double seconds = double(frame.nsecsElapsed()) / 1e9;
            frame.restart();
            clock.Advance(std::min(seconds, 0.1));
        }
        return true;
    }

    // One whole background check.
    bool Check()
    {
        engine::Task check = versions.DownloadUpdates();
        return RunUntil([&] { return check.Done(); });
    }

    QTemporaryDir dir;
    engine::FrameClock clock;
    core::StoredFiles files;
    core::QuoteState quotes;
    core::FavoritesState favorites;
    core::QuotesManager cache;
    core::FileManager fileManager;
    platform::NetworkWebClient web;
    client::ServerAddress server;
    Online online;
    platform::doubles::RecordingNotifications notifications;
    client::VersionManager versions;
};
