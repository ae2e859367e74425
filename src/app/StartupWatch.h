#pragma once

#include <QObject>

class QQuickWindow;

namespace app {

class AppRoot;

// Tells when the app is ready for the user: its window has shown a frame and the start-up
// task has read the stored files, whichever comes later. What the start does not need waits
// for ready().
class StartupWatch : public QObject {
    Q_OBJECT

public:
    StartupWatch(AppRoot& root, QQuickWindow& window);

    bool IsReady() const { return m_firstFrame != 0 && m_dataReady != 0; }

    // For the start-up benchmark: with TOVI_STARTUP_REPORT set, the app prints the
    // CLOCK_MONOTONIC times (in ns) of its first frame and of the end of the start-up task
    // once ready, then quits. The benchmark compares them with the moment it started the
    // process.
    static bool ReportRequested();
    void ReportAndQuit() const;
    // For the benchmark's breakdown of the start: the moment the start reaches `point` (a
    // string literal), kept only when a report is asked for and printed with it as
    // "point-ns <point> <ns>", in the order reached. The report ends with the process's CPU
    // time so far, all its threads together ("cpu-ns <ns>").
    static void Mark(const char* point);

Q_SIGNALS:
    void ready();

private:
    void readyIfDone();

    qint64 m_firstFrame = 0;
    qint64 m_dataReady = 0;
};

qint64 MonotonicNanoseconds();

} // namespace app
