#pragma once

#include <QObject>

class QQuickWindow;

namespace app {

class AppRoot;

// For the start-up benchmark: with TOVI_STARTUP_REPORT set, prints the CLOCK_MONOTONIC
// times (in ns) of the first rendered frame and of the end of the start-up task, then
// quits. The benchmark compares them with the moment it started the process.
class StartupReport : public QObject {
    Q_OBJECT

public:
    static bool Requested();
    StartupReport(AppRoot& root, QQuickWindow& window);

private:
    void finishIfDone();

    qint64 m_firstFrame = 0;
    qint64 m_dataReady = 0;
};

qint64 MonotonicNanoseconds();

} // namespace app
