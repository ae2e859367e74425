#include "SceneLoader.h"

#include <algorithm>

namespace startup {

SceneLoader::SceneLoader(engine::FrameClock& clock, QObject* parent)
    : QObject(parent)
    , m_clock(clock)
{
}

void SceneLoader::LoadNextLevel(const QString& sceneName)
{
    m_tasks.Start(LoadLevel(sceneName));
}

engine::Task SceneLoader::LoadLevel(QString sceneName)
{
    Q_EMIT transitionStarted();
    m_clock.Tweens().StopAll(this);
    m_clock.Tweens()
        .Value(this, m_transitionOpacity, 1.0, transitionTime)
        .SetEase(u"easeOutQuad")
        .OnUpdateValue([this](double v) { setTransitionOpacity(v); });
    co_await m_clock.WaitSeconds(transitionTime);
    ShowScene(sceneName);
    // The new scene fades in from the dark once the window has shown it. Making its objects
    // holds up the frame it is shown in, and drawing them the first time holds up the next:
    // a fade begun before would open with a step of all that time, half of it gone at once.
    // A frame presented while the objects were made may still be of the scene before, hence
    // two. Where no window tells, the fade waits no longer than a limit.
    m_framesPresented = 0;
    const double shownAt = m_clock.Time();
    auto presented = m_clock.WaitUntil([this, shownAt] {
        return m_framesPresented >= 2 || m_clock.Time() - shownAt >= MaxWaitForPresentation;
    });
    co_await std::move(presented);
    m_clock.Tweens().StopAll(this);
    m_clock.Tweens()
        .Value(this, 1.0, 0.0, transitionTime)
        .SetEase(u"easeOutQuad")
        .OnUpdateValue([this](double v) { setTransitionOpacity(v); });
}

void SceneLoader::FramePresented()
{
    // A window drawing for days on end must not count past what an int holds.
    m_framesPresented = std::min(m_framesPresented + 1, 2);
}

void SceneLoader::ShowScene(const QString& sceneName)
{
    if (sceneName == m_currentScene)
        return;
    Q_EMIT sceneChanging(sceneName);
    m_currentScene = sceneName;
    Q_EMIT currentSceneChanged();
}

void SceneLoader::setTransitionOpacity(double opacity)
{
    if (qFuzzyCompare(opacity, m_transitionOpacity))
        return;
    m_transitionOpacity = opacity;
    Q_EMIT transitionOpacityChanged();
}

} // namespace startup
