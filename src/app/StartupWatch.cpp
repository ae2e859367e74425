#include "StartupWatch.h"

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

bool StartupWatch::ReportRequested()
{
    return qEnvironmentVariableIsSet("TOVI_STARTUP_REPORT");
}

StartupWatch::StartupWatch(AppRoot& root, QQuickWindow& window) : QObject(&window)
{
    // Emitted on the render thread where there is one; the context object brings it here.
    connect(&window, &QQuickWindow::frameSwapped, this, [this] {
        if (m_firstFrame == 0) {
            m_firstFrame = MonotonicNanoseconds();
            readyIfDone();
        }
    });
    const auto watchSplash = [this, &root] {
        startup::SplashscreenManager* splash = root.splash();
        if (!splash || m_dataReady != 0)
            return;
        // A first run finishes inside the controller's constructor, before anyone listens.
        if (splash->StartupDone()) {
            m_dataReady = MonotonicNanoseconds();
            readyIfDone();
            return;
        }
        connect(splash, &startup::SplashscreenManager::startupFinished, this, [this] {
            m_dataReady = MonotonicNanoseconds();
            readyIfDone();
        });
    };
    connect(&root, &AppRoot::sceneChanged, this, watchSplash);
    watchSplash(); // the start-up scene may be there already
}

void StartupWatch::readyIfDone()
{
    if (IsReady())
        Q_EMIT ready();
}

void StartupWatch::ReportAndQuit() const
{
    std::printf("first-frame-ns %lld\ndata-ready-ns %lld\n", static_cast<long long>(m_firstFrame),
                static_cast<long long>(m_dataReady));
    std::fflush(stdout);
    QCoreApplication::exit(0);
}

} // namespace app
