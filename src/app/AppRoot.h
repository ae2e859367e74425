#pragma once

#include "FileManager.h"
#include "QuotesManager.h"
#include "SharedState.h"
#include "StoredFiles.h"
#include "engine/FrameClock.h"
#include "engine/Random.h"
#include "engine/Singletons.h"
#include "favorites/FavoritesLogicHandler.h"
#include "favorites/HomeCategories.h"
#include "home/GesturesManager.h"
#include "home/GlobalManager.h"
#include "home/HomeButtonsActions.h"
#include "home/HomeTemplatesManager.h"
#include "home/ScreenshotHandler.h"
#include "home/ScreenshotManager.h"
#include "platform/GallerySaver.h"
#include "platform/Clipboard.h"
#include "platform/desktop/DesktopShare.h"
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
    Q_PROPERTY(home::GlobalManager* home READ home NOTIFY sceneControllersChanged)
    Q_PROPERTY(home::GesturesManager* gestures READ gestures NOTIFY sceneControllersChanged)
    Q_PROPERTY(home::HomeButtonsActions* footer READ footer NOTIFY sceneControllersChanged)
    Q_PROPERTY(favorites::FavoritesLogicHandler* favorites READ favorites NOTIFY sceneControllersChanged)
    Q_PROPERTY(platform::DesktopShare* share READ share CONSTANT)
    Q_PROPERTY(home::HomeTemplatesManager* templates READ templates NOTIFY sceneControllersChanged)
    Q_PROPERTY(home::ScreenshotManager* screenshotArea READ screenshotArea NOTIFY sceneControllersChanged)
    Q_PROPERTY(home::ScreenshotHandler* screenshotHandler READ screenshotHandler NOTIFY sceneControllersChanged)
    Q_PROPERTY(startup::Page* exportPage READ exportPage NOTIFY sceneControllersChanged)
    Q_PROPERTY(double screenRatio READ screenRatio NOTIFY screenRatioChanged)

public:
    struct Services {
        platform::Preferences& preferences;
        platform::ScreenAwake& screenAwake;
        platform::Clipboard& clipboard;
        platform::GallerySaver& gallery;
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
    home::GlobalManager* home() const { return m_home; }
    home::GesturesManager* gestures() const { return m_gestures; }
    home::HomeButtonsActions* footer() const { return m_footer; }
    favorites::FavoritesLogicHandler* favorites() const { return m_favorites; }
    platform::DesktopShare* share() { return &m_share; }
    home::HomeTemplatesManager* templates() const { return m_templates; }
    home::ScreenshotManager* screenshotArea() const { return m_screenshotArea; }
    home::ScreenshotHandler* screenshotHandler() const { return m_screenshotHandler; }
    startup::Page* exportPage() const { return m_exportPage; }
    double screenRatio() const;

    engine::FrameClock& clock() { return m_clock; }
    core::QuoteState& quoteState() { return m_quoteState; }
    core::StoredFiles& storedFiles() { return m_files; }
    engine::Singletons& singletons() { return m_singletons; }
    engine::Random& random() { return m_random; }

    // The pages of the main scene, "Home" first; the layouts hold one item for each.
    static QStringList ApplicationPages();

Q_SIGNALS:
    void sceneControllersChanged();
    void screenRatioChanged();

private:
    void enterScene(const QString& sceneName);
    void createMainScene();
    static QString builtInQuotes();

    Services m_services;
    engine::FrameClock m_clock;
    engine::Singletons m_singletons;
    engine::Random m_random;
    core::StoredFiles m_files;
    core::QuoteState m_quoteState;
    core::FavoritesState m_favoritesState;
    core::FileManager m_fileManager;
    platform::ToastOverlay m_toast;
    platform::DesktopShare m_share;
    settings::AudioManager m_audioManager;
    startup::SceneLoader m_sceneLoader;
    // The current scene's controllers are children of this object, and go with it.
    QObject* m_sceneScope = nullptr;
    QPointer<startup::SplashscreenManager> m_splash;
    QPointer<startup::OnBoardingUIManager> m_onboarding;
    QPointer<startup::PagesManipulator> m_pages;
    QPointer<favorites::FavoritesLogicHandler> m_favorites;
    QPointer<home::GlobalManager> m_home;
    QPointer<home::GesturesManager> m_gestures;
    QPointer<favorites::HomeCategories> m_homeCategories;
    QPointer<home::HomeButtonsActions> m_footer;
    QPointer<startup::Page> m_exportPage;
    QPointer<home::ScreenshotManager> m_screenshotArea;
    QPointer<home::ScreenshotHandler> m_screenshotHandler;
    QPointer<home::HomeTemplatesManager> m_templates;
};

} // namespace app
