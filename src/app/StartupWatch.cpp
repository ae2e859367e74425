#include "StartupReport.h"

#include "AppRoot.h"

#include <QCoreApplication>
#include <QQuickWindow>

#include <cstdio>
#include <ctime>

namespace app {

qint64 MonotonicNanoseconds()
{
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return qint64(now.tv_sec) * 1'000'000'000 + now.tv_nsec;
}

bool StartupReport::Requested()
{
    return qEnvironmentVariableIsSet("TOVI_STARTUP_REPORT");
}

StartupReport::StartupReport(AppRoot& root, QQuickWindow& window) : QObject(&window)
{
    connect(&window, &QQuickWindow::frameSwapped, this, [this] {
        if (m_firstFrame == 0) {
            m_firstFrame = MonotonicNanoseconds();
            finishIfDone();
        }
    });
    const auto watchSplash = [this, &root] {
        startup::SplashscreenManager* splash = root.splash();
        if (!splash || m_dataReady != 0)
            return;
        // A first run finishes inside the controller's constructor, before anyone listens.
        if (splash->StartupDone()) {
            m_dataReady = MonotonicNanoseconds();
            finishIfDone();
            return;
        }
        connect(splash, &startup::SplashscreenManager::startupFinished, this, [this] {
            m_dataReady = MonotonicNanoseconds();
            finishIfDone();
        });
    };
    connect(&root, &AppRoot::sceneChanged, this, watchSplash);
    watchSplash(); // the start-up scene may be there already
}

void StartupReport::finishIfDone()
{
    if (m_firstFrame == 0 || m_dataReady == 0)
        return;
    std::printf("first-frame-ns %lld\ndata-ready-ns %lld\n", static_cast<long long>(m_firstFrame),
                static_cast<long long>(m_dataReady));
    std::fflush(stdout);
    QCoreApplication::exit(0);
}

} // namespace app
