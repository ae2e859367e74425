#pragma once

#include "engine/FrameClock.h"
#include "engine/Task.h"

#include <QObject>

namespace startup {

// Changes scenes with a short transition: the "Start" trigger fades the screen out, and
// transitionTime seconds later the named scene replaces the current one.
class SceneLoader : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString currentScene READ currentScene NOTIFY currentSceneChanged)
    Q_PROPERTY(double transitionOpacity READ transitionOpacity NOTIFY transitionOpacityChanged)

public:
    static constexpr double DefaultTransitionTime = 0.25;
    static inline const QString StartupScene = QStringLiteral("Startup");

    explicit SceneLoader(engine::FrameClock& clock, QObject* parent = nullptr);

    // The transition outlives the scene that asks for it, so the loader runs it itself.
    void LoadNextLevel(const QString& sceneName);
    // Shows a scene at once, without a transition (the first scene of the run).
    void ShowScene(const QString& sceneName);
    // The window has presented a frame (it says so for every frame; only the first two after
    // a change of scene count).
    void FramePresented();
    // How long a new scene stays in the dark, at most, for a window that never presents.
    static constexpr double MaxWaitForPresentation = 0.3;

    QString currentScene() const { return m_currentScene; }
    // How dark the transition overlay is, 0 to 1.
    double transitionOpacity() const { return m_transitionOpacity; }
    double transitionTime = DefaultTransitionTime;

Q_SIGNALS:
    // The "Start" trigger: a transition has begun.
    void transitionStarted();
    // Just before the scene changes: the new scene's controllers are made here, so they
    // exist by the time its layout is built.
    void sceneChanging(const QString& sceneName);
    void currentSceneChanged();
    void transitionOpacityChanged();

private:
    engine::Task LoadLevel(QString sceneName);
    void setTransitionOpacity(double opacity);

    engine::FrameClock& m_clock;
    engine::TaskSet m_tasks;
    QString m_currentScene;
    double m_transitionOpacity = 0.0;
    int m_framesPresented = 0;
};

} // namespace startup
