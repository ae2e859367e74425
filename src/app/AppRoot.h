#pragma once

#include "FileManager.h"
#include "QuotesManager.h"
#include "SharedState.h"
#include "StoredFiles.h"
#include "engine/FrameClock.h"
#include "engine/Singletons.h"
#include "platform/Preferences.h"
#include "platform/ScreenAwake.h"
#include "platform/desktop/ToastOverlay.h"
#include "settings/AudioManager.h"
#include "startup/OnBoardingUIManager.h"
#include "startup/PagesManipulator.h"
#include "startup/SceneLoader.h"
#include "startup/SplashscreenManager.h"

#include <QObject>
#include <QPointer>

namespace app {

// The composition root: creates the app's state and controllers, wires them together and
// hands them to the layouts. Scene controllers live while their scene is shown.
class AppRoot : public QObject {
    Q_OBJECT
    Q_PROPERTY(startup::SceneLoader* sceneLoader READ sceneLoader CONSTANT)
    Q_PROPERTY(platform::ToastOverlay* toast READ toast CONSTANT)
    Q_PROPERTY(startup::SplashscreenManager* splash READ splash NOTIFY sceneControllersChanged)
    Q_PROPERTY(startup::OnBoardingUIManager* onboarding READ onboarding NOTIFY sceneControllersChanged)
    Q_PROPERTY(startup::PagesManipulator* pages READ pages NOTIFY sceneControllersChanged)
    Q_PROPERTY(QString homeQuote READ homeQuote NOTIFY sceneControllersChanged)
    Q_PROPERTY(double screenRatio READ screenRatio NOTIFY screenRatioChanged)

public:
    struct Services {
        platform::Preferences& preferences;
        platform::ScreenAwake& screenAwake;
    };

    AppRoot(const QString& dataFolder, Services services, QObject* parent = nullptr);
    ~AppRoot() override;

    // Opens the start-up scene.
    void Start();

    Q_INVOKABLE void setScreenWidth(double width);

    startup::SceneLoader* sceneLoader() { return &m_sceneLoader; }
    platform::ToastOverlay* toast() { return &m_toast; }
    startup::SplashscreenManager* splash() const { return m_splash; }
    startup::OnBoardingUIManager* onboarding() const { return m_onboarding; }
    startup::PagesManipulator* pages() const { return m_pages; }
    QString homeQuote() const;
    double screenRatio() const;

    engine::FrameClock& clock() { return m_clock; }
    core::QuoteState& quoteState() { return m_quoteState; }
    core::StoredFiles& storedFiles() { return m_files; }
    engine::Singletons& singletons() { return m_singletons; }

    // The pages of the main scene, "Home" first; the layouts hold one item for each.
    static QStringList ApplicationPages();

Q_SIGNALS:
    void sceneControllersChanged();
    void screenRatioChanged();

private:
    void enterScene(const QString& sceneName);
    static QString builtInQuotes();

    Services m_services;
    engine::FrameClock m_clock;
    engine::Singletons m_singletons;
    core::StoredFiles m_files;
    core::QuoteState m_quoteState;
    core::FavoritesState m_favoritesState;
    core::FileManager m_fileManager;
    platform::ToastOverlay m_toast;
    settings::AudioManager m_audioManager;
    startup::SceneLoader m_sceneLoader;
    QPointer<startup::SplashscreenManager> m_splash;
    QPointer<startup::OnBoardingUIManager> m_onboarding;
    QPointer<startup::PagesManipulator> m_pages;
};

} // namespace app
