#include "SceneLoader.h"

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
    // The new scene fades in from the dark once a frame has gone by: making its objects
    // takes that frame far longer than usual, and a fade begun in it would open with that
    // whole time as its first step, half the fade gone at once.
    co_await m_clock.WaitNextFrame();
    m_clock.Tweens().StopAll(this);
    m_clock.Tweens()
        .Value(this, 1.0, 0.0, transitionTime)
        .SetEase(u"easeOutQuad")
        .OnUpdateValue([this](double v) { setTransitionOpacity(v); });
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
