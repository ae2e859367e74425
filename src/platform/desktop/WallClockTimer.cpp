/*
 * Wraps a timerfd whose descriptor a socket notifier watches, so an expiry or a clock change
 * reaches the event loop and becomes fired(). If the descriptor can't be made, StartAt() and
 * Stop() do nothing.
 */
#include "WallClockTimer.h"

#include <cerrno>
#include <cstdint>
#include <sys/timerfd.h>
#include <unistd.h>

namespace platform {

WallClockTimer::WallClockTimer(QObject* parent) : QObject(parent)
{
    m_fd = timerfd_create(CLOCK_REALTIME, TFD_NONBLOCK | TFD_CLOEXEC);
    if (m_fd < 0)
        return;
    m_notifier = std::make_unique<QSocketNotifier>(m_fd, QSocketNotifier::Read);
    connect(m_notifier.get(), &QSocketNotifier::activated, this, &WallClockTimer::onReadable);
}

WallClockTimer::~WallClockTimer()
{
    // The notifier goes first, so that it never watches a closed descriptor.
    m_notifier.reset();
    if (m_fd >= 0)
        ::close(m_fd);
}

void WallClockTimer::StartAt(qint64 utcMs)
{
    if (m_fd < 0)
        return;
    // A moment already past still fires, at once.
    utcMs = std::max<qint64>(utcMs, 1);
    itimerspec when{};
    // 1500 ms becomes 1 s and 500,000,000 ns. Both zero would disarm the timer, hence the minimum
    // of 1 ms above.
    when.it_value.tv_sec = time_t(utcMs / 1000);
    when.it_value.tv_nsec = long((utcMs % 1000) * 1'000'000);
    timerfd_settime(m_fd, TFD_TIMER_ABSTIME | TFD_TIMER_CANCEL_ON_SET, &when, nullptr);
}

void WallClockTimer::Stop()
{
    if (m_fd < 0)
        return;
    // An all-zero time disarms the timer.
    itimerspec when{};
    timerfd_settime(m_fd, 0, &when, nullptr);
}

void WallClockTimer::onReadable()
{
    std::uint64_t expirations = 0;
    const ssize_t got = ::read(m_fd, &expirations, sizeof expirations);
    // ECANCELED: the clock was set; the timer is disarmed and the caller arms it anew.
    if (got == ssize_t(sizeof expirations) || (got < 0 && errno == ECANCELED))
        Q_EMIT fired();
}

} // namespace platform
