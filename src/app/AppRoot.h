#pragma once

#include "FileManager.h"
#include "MainScene.h"
#include "QuoteOfTheDay.h"
#include "SharedState.h"
#include "StoredFiles.h"
#include "engine/FrameClock.h"
#include "engine/Random.h"
#include "engine/Singletons.h"
#include "notifications/NotificationsManager.h"
#include "ownquotes/QuotePool.h"
#include "platform/AudioFilePicker.h"
#include "platform/AudioPlayer.h"
#include "platform/Clipboard.h"
#include "platform/GallerySaver.h"
#include "platform/LinkOpener.h"
#include "platform/Preferences.h"
#include "platform/ScreenAwake.h"
#include "platform/Speech.h"
#include "platform/desktop/DesktopShare.h"
#include "platform/desktop/ToastOverlay.h"
#include "settings/AudioManager.h"
#include "settings/BuiltInMusic.h"
#include "startup/OnBoardingUIManager.h"
#include "startup/SceneLoader.h"
#include "startup/SplashscreenManager.h"
#include "startup/StorageNotices.h"

#include <QObject>
#include <QPointer>

namespace app {

// The composition root: what lives for the whole run (the clock, the random source, the
// stored files and the state shared by the pages, the services, the scene switch) and the
// current scene's object, one property per scene.
class AppRoot : public QObject {
    Q_OBJECT
    Q_PROPERTY(startup::SceneLoader* sceneLoader READ sceneLoader CONSTANT)
    Q_PROPERTY(platform::ToastOverlay* toast READ toast CONSTANT)
    Q_PROPERTY(double screenRatio READ screenRatio NOTIFY screenRatioChanged)
    Q_PROPERTY(startup::SplashscreenManager* splash READ splash NOTIFY sceneChanged)
    Q_PROPERTY(startup::OnBoardingUIManager* onboarding READ onboarding NOTIFY sceneChanged)
    Q_PROPERTY(app::MainScene* main READ main NOTIFY sceneChanged)
    Q_PROPERTY(app::QuoteOfTheDay* quoteOfTheDay READ quoteOfTheDay CONSTANT)
    // The window has shown its first frame and the stored files are read: from here on,
    // work the start did not need can run without holding it up.
    Q_PROPERTY(bool started READ started NOTIFY startedChanged)
    // The window has shown its first frame: what that frame did not need (the texts and
    // pictures the splash fades in, the toast) is made from here on.
    Q_PROPERTY(bool windowShown READ windowShown NOTIFY windowShownChanged)

public:
    struct Services {
        platform::Preferences& preferences;
        platform::ScreenAwake& screenAwake;
        platform::Clipboard& clipboard;
        platform::GallerySaver& gallery;
        platform::AudioPlayer& audioPlayer;
        platform::AudioFilePicker& audioFilePicker;
        platform::LinkOpener& links;
        platform::WebClient& web;
        platform::Connectivity& connectivity;
        const client::ServerAddress& server;
        platform::Speech& speech;
    };

    AppRoot(const QString& dataFolder, Services services, QObject* parent = nullptr);
    ~AppRoot() override;

    // The device's notifications; without them the scheduler stays idle. Before Start().
    void SetNotifications(platform::Notifications& service) { m_notificationService = &service; }
    // A read of the quote list begun before the app was made, for the start-up to take over.
    // Before Start().
    void SetQuoteListPrefetch(startup::QuoteListPrefetch& prefetch) { m_prefetch = &prefetch; }
    // Opens the start-up scene.
    void Start();
    bool started() const { return m_started; }
    void SetStarted();
    bool windowShown() const { return m_windowShown; }
    void SetWindowShown();

    Q_INVOKABLE void setScreenWidth(double width);
    // Draws the quote of the day if the kept one is from another day or not of the source the
    // notification settings choose.
    void RefreshQuoteOfTheDay();
    // The quotes of a source (all of them when it has none), as the notifications and the
    // tray draw them.
    ownquotes::QuotePool QuotesOf(core::QuoteSource source);
    // The home page with a new quote, from outside the window (the tray).
    void ShowNewQuote();

    startup::SceneLoader* sceneLoader() { return &m_sceneLoader; }
    platform::ToastOverlay* toast() { return &m_toast; }
    double screenRatio() const;
    // The current scene's object; the others are null.
    startup::SplashscreenManager* splash() const { return m_splash; }
    startup::OnBoardingUIManager* onboarding() const { return m_onboarding; }
    MainScene* main() const { return m_main; }
    QuoteOfTheDay* quoteOfTheDay() { return &m_quoteOfTheDay; }

    engine::FrameClock& clock() { return m_clock; }
    core::QuoteState& quoteState() { return m_quoteState; }
    core::FavoritesState& favoritesState() { return m_favoritesState; }
    core::FileManager& fileManager() { return m_fileManager; }
    core::StoredFiles& storedFiles() { return m_files; }
    engine::Singletons& singletons() { return m_singletons; }
    engine::Random& random() { return m_random; }
    notifications::NotificationsManager* notificationsManager() const { return m_notifications; }

Q_SIGNALS:
    void sceneChanged();
    void screenRatioChanged();
    void startedChanged();
    void windowShownChanged();

private:
    void enterScene(const QString& sceneName);
    static QString builtInQuotes();
    static QList<QUrl> builtInTracks();

    Services m_services;
    engine::FrameClock m_clock;
    engine::Singletons m_singletons;
    engine::Random m_random;
    core::StoredFiles m_files;
    core::QuoteState m_quoteState;
    core::FavoritesState m_favoritesState;
    core::FileManager m_fileManager;
    platform::ToastOverlay m_toast;
    startup::StorageNotices m_storageNotices{m_files, m_toast, m_clock};
    platform::DesktopShare m_share;
    settings::AudioManager m_audioManager;
    QuoteOfTheDay m_quoteOfTheDay;
    startup::SceneLoader m_sceneLoader;
    platform::Notifications* m_notificationService = nullptr;
    startup::QuoteListPrefetch* m_prefetch = nullptr;
    QPointer<notifications::NotificationsManager> m_notifications;
    // The current scene's object; it goes once the scene's layout is gone.
    QPointer<startup::SplashscreenManager> m_splash;
    QPointer<startup::OnBoardingUIManager> m_onboarding;
    QPointer<MainScene> m_main;
    QObject* m_scene = nullptr;
    bool m_started = false;
    bool m_windowShown = false;
};

} // namespace app
