/*
 * Drives one integer tween between 0 and 100 and publishes it as an opacity through a single
 * change signal. Open and Close set the state and hand their callback to a shared fade, which
 * clears the fading flag before that callback runs, so the callback may itself open or close the
 * overlay.
 */
#include "FadingOverlay.h"

#include "FrameClock.h"
#include "Tween.h"

namespace engine {

FadingOverlay::FadingOverlay(FrameClock& clock, double openSeconds, double closeSeconds,
                             QObject* parent)
    : QObject(parent)
    , m_clock(clock)
    , m_openSeconds(openSeconds)
    , m_closeSeconds(closeSeconds)
{
}

bool FadingOverlay::Open(std::function<void()> opened)
{
    if (m_fading)
        return false;
    set(true, 0.0);
    fade(0, 100, m_openSeconds, std::move(opened));
    return true;
}

bool FadingOverlay::Close(std::function<void()> closed)
{
    if (m_fading || !m_shown)
        return false;
    m_closing = true;
    fade(100, 0, m_closeSeconds, [this, closed = std::move(closed)] {
        m_closing = false;
        set(false, 0.0);
        if (closed)
            closed();
    });
    return true;
}

void FadingOverlay::CloseAtOnce()
{
    m_clock.Tweens().StopAll(this);
    m_fading = false;
    m_closing = false;
    if (m_shown || m_opacity != 0.0)
        set(false, 0.0);
}

void FadingOverlay::fade(int from, int to, double seconds, std::function<void()> done)
{
    m_fading = true;
    m_clock.Tweens()
        .Value(this, from, to, seconds)
        .SetEase(u"easeOutCubic")
        .OnUpdate([this](int value) {
            // Drops a step that arrives after CloseAtOnce has cleared the flag, which would raise
            // a hidden overlay's opacity. A value of 40 becomes 0.4.
            if (m_fading)
                set(m_shown, value / 100.0);
        })
        .OnComplete([this, done = std::move(done)] {
            m_fading = false;
            if (done)
                done();
        });
}

void FadingOverlay::set(bool shown, double opacity)
{
    m_shown = shown;
    m_opacity = opacity;
    Q_EMIT changed();
}

} // namespace engine
