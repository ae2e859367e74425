/*
 * Holds a page's shown flag and opacity, signalling only when a value really changes, and lets one
 * tween drive both: Fade sets two flags that its step and end callbacks read to show or hide the
 * page.
 */
#include "Page.h"

#include "FrameClock.h"

namespace engine {

Page::Page(QString name, QObject* parent) : QObject(parent), m_name(std::move(name))
{
    setObjectName(m_name);
}

void Page::SetShown(bool shown)
{
    if (shown == m_shown)
        return;
    m_shown = shown;
    Q_EMIT shownChanged(shown);
}

void Page::SetOpacity(double opacity)
{
    if (opacity == m_opacity)
        return;
    m_opacity = opacity;
    Q_EMIT opacityChanged();
}

void Page::Fade(FrameClock& clock, QObject* owner, int from, int to, double seconds,
                std::function<void(int)> step, std::function<void()> done)
{
    // Settled before the tween starts: 0 to 100 on a hidden page arms showing, 100 to 0 arms
    // hiding.
    m_showOnStep = to > from && !m_shown;
    m_hideAtEnd = to == 0;
    clock.Tweens()
        .Value(owner, from, to, seconds)
        .SetEase(u"easeOutCubic")
        .OnUpdate([this, step = std::move(step)](int v) {
            tweenOnUpdateCallBack(v);
            if (step)
                step(v);
        })
        .OnComplete([this, done = std::move(done)] {
            tweenOnCompleteCallBack();
            if (done)
                done();
        });
}

void Page::tweenOnUpdateCallBack(int newValue)
{
    // Shown before the opacity is set, so shownChanged handlers still read the previous opacity.
    if (m_showOnStep && newValue > 0 && !m_shown)
        SetShown(true);
    SetOpacity(newValue / 100.0);
}

void Page::tweenOnCompleteCallBack()
{
    m_showOnStep = false;
    if (m_hideAtEnd)
        SetShown(false);
}

} // namespace engine
