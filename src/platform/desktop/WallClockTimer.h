#pragma once

#include <QObject>
#include <QSocketNotifier>

#include <memory>

namespace platform {

// Fires once at a moment of the wall clock, also when the machine slept through it (it
// fires on waking) and when the clock is set (so the caller can look again). No polling:
// a Linux timerfd on CLOCK_REALTIME.
class WallClockTimer : public QObject {
    Q_OBJECT

public:
    explicit WallClockTimer(QObject* parent = nullptr);
    ~WallClockTimer() override;

    bool IsValid() const { return m_fd >= 0; }
    void StartAt(qint64 utcMs);
    void Stop();

Q_SIGNALS:
    void fired();

private:
    void onReadable();

    int m_fd = -1;
    std::unique_ptr<QSocketNotifier> m_notifier;
};

} // namespace platform
