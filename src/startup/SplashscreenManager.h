#pragma once

#include "FileManager.h"
#include "QuoteListPrefetch.h"
#include "SceneLoader.h"
#include "engine/FrameClock.h"
#include "engine/Task.h"
#include "platform/Preferences.h"
#include "platform/Toast.h"
#include "settings/AudioManager.h"

#include <QObject>

namespace startup {

// The start-up scene: carries an older file set over, loads or creates the data, decides
// between a first and a later run, and plays the splash, which ends in the next scene.
class SplashscreenManager : public QObject {
    Q_OBJECT
    // 0 to 1 over the splash animation; the layout draws the splash from it.
    Q_PROPERTY(double splashProgress READ splashProgress NOTIFY splashProgressChanged)

public:
    struct Services {
        core::FileManager& fileManager;
        core::QuoteState& quotes;
        core::QuotesManager& quotesManager;
        platform::Preferences& preferences;
        platform::Toast& toast;
        settings::AudioManager& audioManager;
        SceneLoader& sceneLoader;
        engine::FrameClock& clock;
        QuoteListPrefetch* prefetch = nullptr; // a read of the list begun before the app
    };

    static constexpr double SplashSeconds = 2.6;
    static constexpr double MusicStartsAt = 0.4;

    // Runs the migration and starts the start-up task before it returns.
    SplashscreenManager(Services services, QString quotesTextAsset, QObject* parent = nullptr);

    void CheckingForOlderVersion();
    engine::Task InitPersonalData();
    void PlayBackgroundMusic();
    void ChangeScene();
    // Plays the splash: music after MusicStartsAt, the next scene at its end.
    void StartSplashAnimation();

    QString nextScene;
    double splashProgress() const { return m_splashProgress; }
    bool StartupDone() const { return m_startup.Done(); }

Q_SIGNALS:
    void splashProgressChanged();
    // The start-up task has ended: every stored file is loaded.
    void startupFinished();

private:
    engine::Task changeSceneWhenReady();
    void removeLeftoverSaves();
    void storeFirstRunMark();

    Services m_services;
    QString m_quotesTextAsset;
    engine::Task m_startup;
    engine::TaskSet m_tasks;
    double m_splashProgress = 0.0;
    bool m_sceneChangeRequested = false;
};

} // namespace startup
