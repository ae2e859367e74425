/*
 * Builds the objects that last for the whole run and swaps the current scene's object as the scene
 * loader changes scenes. Start() makes the notification scheduler and asks for the start-up scene;
 * the loader's signal then leads to enterScene(), which hands the new scene references to the
 * shared clock, states and services. The quotes for the scheduler and for the quote of the day
 * both come from QuotesOf(), so they follow the same rules. SetNotifications() and
 * SetQuoteListPrefetch() have to be called before Start(), as their pointers are read from there
 * on.
 */
#include "AppRoot.h"

#include "CommonVariables.h"
#include "ownquotes/QuotePool.h"

#include <QFile>

#include <utility>

namespace app {

using core::CommonVariables;

// Members are initialized in the order the header declares them, not the order written here, so
// m_singletons, the states and m_clock must stay declared above the members that take them. The
// share callback captures the link opener itself rather than the services parameter, which is gone
// once the constructor returns.
AppRoot::AppRoot(const QString& dataFolder, Services services, QObject* parent)
    : QObject(parent)
    , m_services(services)
    , m_files(dataFolder)
    , m_fileManager(m_files, m_quoteState, m_favoritesState,
                    *m_singletons.Instance<core::QuotesManager>())
    , m_share(services.clipboard, m_toast,
              [&links = services.links](const QUrl& url) { return links.OpenUrl(url); })
    , m_audioManager(services.audioPlayer, m_clock, builtInTracks())
    , m_quoteOfTheDay(dataFolder, m_random)
    , m_sceneLoader(m_clock)
{
    m_fileManager.SetBuiltInQuotes(&AppRoot::builtInQuotes);
    m_fileManager.SetOwnTwinFilter(&ownquotes::WithoutOwnTwins);
    // Connected before Start() can ask for a scene, since the scene objects are made only in this
    // slot.
    connect(&m_sceneLoader, &startup::SceneLoader::sceneChanging, this, &AppRoot::enterScene);
}

// The scene is a child of this object, and ~QObject would delete it only after the members it
// refers to are destroyed. Deleting it here lets it go while they still exist.
AppRoot::~AppRoot()
{
    delete m_scene;
}

// Static, and called while the members are still being constructed, so it must not depend on any
// of them.
QList<QUrl> AppRoot::builtInTracks()
{
    QList<QUrl> sources;
    for (const settings::BuiltInTrack& track : settings::BuiltInMusic())
        sources.append(track.source);
    return sources;
}

// Gives an empty string if the resource can't be opened.
QString AppRoot::builtInQuotes()
{
    QFile file(QStringLiteral(":/tovi/quotes/citate.txt"));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(file.readAll());
}

void AppRoot::Start()
{
    // A second Start() keeps the existing scheduler. It has to exist before the scene is shown,
    // because enterScene() connects to it and passes it on by reference.
    if (!m_notifications) {
        m_notifications = new notifications::NotificationsManager(
            {.manager = m_notificationService,
             .quotes = *m_singletons.Instance<core::QuotesManager>(),
             .settings = m_quoteState.PersonalData.Notifications,
             .clock = m_clock,
             .random = m_random,
             .quotesOf = [this](core::QuoteSource source) { return QuotesOf(source); }},
            this);
        m_singletons.Adopt(m_notifications.data());
    }
    m_sceneLoader.ShowScene(startup::SceneLoader::StartupScene);
}

void AppRoot::SetStarted()
{
    // The exchange sets the flag and returns its old value, so only the first call gets past this
    // line.
    if (std::exchange(m_started, true))
        return;
    // The screen stays on while the app runs. Asking the desktop for it means connecting to
    // the session bus and waiting for its answers, which the first frame need not wait for.
    m_services.screenAwake.KeepScreenOn(true);
    Q_EMIT startedChanged();
}

void AppRoot::SetWindowShown()
{
    if (std::exchange(m_windowShown, true))
        return;
    Q_EMIT windowShownChanged();
}

void AppRoot::enterScene(const QString& sceneName)
{
    // The scene being left goes once its layout is gone.
    if (m_scene)
        m_scene->deleteLater();
    // deleteLater() leaves the old object alive until the event loop runs again, and its QPointer
    // clears itself at that moment. An unknown scene name leaves m_scene null, yet sceneChanged is
    // still emitted.
    m_scene = nullptr;

    if (sceneName == startup::SceneLoader::StartupScene) {
        m_splash = new startup::SplashscreenManager(
            {.fileManager = m_fileManager,
             .quotes = m_quoteState,
             .quotesManager = *m_singletons.Instance<core::QuotesManager>(),
             .preferences = m_services.preferences,
             .toast = m_toast,
             .audioManager = m_audioManager,
             .sceneLoader = m_sceneLoader,
             .clock = m_clock,
             .prefetch = m_prefetch},
            builtInQuotes(), this);
        m_scene = m_splash;
        m_splash->StartSplashAnimation();
        // The scheduler starts once every stored file is loaded, the quotes among them.
        if (m_splash->StartupDone())
            m_notifications->Start();
        else
            connect(m_splash, &startup::SplashscreenManager::startupFinished, m_notifications,
                    &notifications::NotificationsManager::Start, Qt::SingleShotConnection);
    } else if (sceneName == CommonVariables::ScenesOnBoarding) {
        m_scene = m_onboarding = new startup::OnBoardingUIManager(m_clock, m_sceneLoader, this);
    } else if (sceneName == CommonVariables::ScenesApplication) {
        m_scene = m_main = new MainScene({.quotes = m_quoteState,
                                          .favorites = m_favoritesState,
                                          .fileManager = m_fileManager,
                                          .singletons = m_singletons,
                                          .clipboard = m_services.clipboard,
                                          .toast = m_toast,
                                          .share = m_share,
                                          .gallery = m_services.gallery,
                                          .notifications = *m_notifications,
                                          .speech = m_services.speech,
                                          .clock = m_clock,
                                          .random = m_random,
                                          .audioManager = m_audioManager,
                                          .audioFilePicker = m_services.audioFilePicker,
                                          .links = m_services.links,
                                          .web = m_services.web,
                                          .connectivity = m_services.connectivity,
                                          .server = m_services.server,
                                          .quoteOfTheDay = m_quoteOfTheDay},
                                         this);
        // The quote list is in memory from here on; the tray's quote follows the source the
        // notifications page chooses.
        RefreshQuoteOfTheDay();
        // The sender belongs to this main scene, so the connection ends with it and a later main
        // scene makes its own.
        connect(m_main->notifications()->settings(),
                &notifications::NotificationsUIManager::sourceChanged, this,
                &AppRoot::RefreshQuoteOfTheDay);
    }
    Q_EMIT sceneChanged();
}

void AppRoot::RefreshQuoteOfTheDay()
{
    m_quoteOfTheDay.Refresh(QuotesOf(m_quoteState.PersonalData.Notifications.Source()).quotes);
}

ownquotes::QuotePool AppRoot::QuotesOf(core::QuoteSource source)
{
    // The favorites are read as the main scene is made, which can be after the start's plan.
    if (source == core::QuoteSource::Favorites && !m_main)
        m_fileManager.LoadFavoritesFile();
    // The cached list comes first. While it is still empty the unseen quotes take its place, so
    // with no cached quotes and 300 unseen ones the pool is made from those 300.
    QStringList list = m_singletons.Instance<core::QuotesManager>()->GetCacheList();
    if (list.isEmpty())
        list = m_quoteState.UnseenQuotes;
    return ownquotes::PoolOf(source, {.list = list,
                                      .own = m_quoteState.OwnQuotes,
                                      .favorites = m_favoritesState.favoriteTovis,
                                      .includeOwn = m_quoteState.PersonalData.IncludeOwnQuotes});
}

void AppRoot::ShowNewQuote()
{
    // Before the main scene exists there is no page to switch to, so the request is dropped.
    if (!m_main)
        return;
    m_main->pages()->SwitchPageTo(CommonVariables::HomepageObjectName);
    m_main->home()->globalManager()->Generate();
}

void AppRoot::setScreenWidth(double width)
{
    // A width of 1080 gives a ratio of 1 and 540 gives 0.5. Zero and negative widths are ignored,
    // and a ratio already in use returns early, so the signal isn't emitted for nothing.
    if (width <= 0.0 || qFuzzyCompare(float(width / 1080.0), CommonVariables::ScreenRatio))
        return;
    CommonVariables::SetScreenWidth(width);
    Q_EMIT screenRatioChanged();
}

double AppRoot::screenRatio() const
{
    return CommonVariables::ScreenRatio;
}

} // namespace app
