/*
 * Times the start of the app and reports it. The constructor hooks the window's frames and the
 * start-up task's end, and stamps each into a field where 0 means not yet; either event then
 * checks whether both stamps are in and emits ready(). Separately, Mark() collects named moments
 * in a static store, which ReportAndQuit() prints along with the stamps and the CPU time before it
 * ends the event loop.
 */
#include "StartupWatch.h"

#include "AppRoot.h"

#include <QCoreApplication>
#include <QQuickWindow>

#include <array>
#include <cstdio>
#include <ctime>

namespace app {

qint64 MonotonicNanoseconds()
{
    // The seconds are widened to 64 bits before they are multiplied: 2 s and 5 ns give 2000000005.
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return qint64(now.tv_sec) * 1'000'000'000 + now.tv_nsec;
}

namespace {

struct Point {
    const char* name;
    qint64 ns;
};

// Written by the UI thread only, a handful of times per run.
struct Points {
    std::array<Point, 16> points{};
    std::size_t count = 0;
};

Points& marked()
{
    static Points points;
    return points;
}

} // namespace

bool StartupWatch::ReportRequested()
{
    static const bool requested = qEnvironmentVariableIsSet("TOVI_STARTUP_REPORT");
    return requested;
}

void StartupWatch::Mark(const char* point)
{
    Points& points = marked();
    // Once all 16 places are taken, further points are dropped and the earlier ones stay.
    if (!ReportRequested() || points.count == points.points.size())
        return;
    points.points[points.count++] = {point, MonotonicNanoseconds()};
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
    // The stamps may come in either order: the first caller finds the other still 0 and emits
    // nothing.
    if (IsReady())
        Q_EMIT ready();
}

void StartupWatch::ReportAndQuit() const
{
    timespec cpu{};
    // Read before the printing, so the report's own output is not counted.
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &cpu);
    std::printf("first-frame-ns %lld\ndata-ready-ns %lld\n", static_cast<long long>(m_firstFrame),
                static_cast<long long>(m_dataReady));
    const Points& points = marked();
    for (std::size_t i = 0; i < points.count; ++i)
        std::printf("point-ns %s %lld\n", points.points[i].name,
                    static_cast<long long>(points.points[i].ns));
    std::printf("cpu-ns %lld\n", static_cast<long long>(cpu.tv_sec) * 1'000'000'000 + cpu.tv_nsec);
    std::fflush(stdout);
    QCoreApplication::exit(0);
}

} // namespace app
