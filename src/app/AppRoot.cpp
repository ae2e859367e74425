#include "AppRoot.h"

#include "CommonVariables.h"

#include <QFile>

namespace app {

using core::CommonVariables;

AppRoot::AppRoot(const QString& dataFolder, Services services, QObject* parent)
    : QObject(parent)
    , m_services(services)
    , m_files(dataFolder)
    , m_fileManager(m_files, m_quoteState, m_favoritesState,
                    *m_singletons.Instance<core::QuotesManager>())
    , m_share(services.clipboard, m_toast)
    , m_sceneLoader(m_clock)
{
    m_fileManager.SetBuiltInQuotes(&AppRoot::builtInQuotes);
    connect(&m_sceneLoader, &startup::SceneLoader::sceneChanging, this, &AppRoot::enterScene);
}

AppRoot::~AppRoot()
{
    delete m_sceneScope;
}

QStringList AppRoot::ApplicationPages()
{
    return {CommonVariables::HomepageObjectName};
}

QString AppRoot::builtInQuotes()
{
    QFile file(QStringLiteral(":/tovi/quotes/citate.txt"));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(file.readAll());
}

void AppRoot::Start()
{
    m_sceneLoader.ShowScene(startup::SceneLoader::StartupScene);
}

void AppRoot::enterScene(const QString& sceneName)
{
    // The scene being left takes its controllers with it, once its layout is gone.
    if (m_sceneScope)
        m_sceneScope->deleteLater();
    m_sceneScope = new QObject(this);

    if (sceneName == startup::SceneLoader::StartupScene) {
        startup::SplashscreenManager::Services services{
            m_fileManager,       m_quoteState, *m_singletons.Instance<core::QuotesManager>(),
            m_services.preferences, m_services.screenAwake, m_toast, m_audioManager,
            m_sceneLoader,       m_clock};
        m_splash = new startup::SplashscreenManager(services, builtInQuotes(), m_sceneScope);
        m_splash->StartSplashAnimation();
    } else if (sceneName == CommonVariables::ScenesOnBoarding) {
        m_onboarding = new startup::OnBoardingUIManager(m_clock, m_sceneLoader, m_sceneScope);
    } else if (sceneName == CommonVariables::ScenesApplication) {
        createMainScene();
    }
    Q_EMIT sceneControllersChanged();
}

void AppRoot::createMainScene()
{
    auto* pages = new startup::PagesManipulator(m_clock, ApplicationPages(), {}, m_sceneScope);
    if (!m_singletons.Adopt(pages)) {
        delete pages;
        return;
    }
    m_pages = pages;
    // The favorites are loaded first, so the first quote's heart shows them.
    m_favorites = new favorites::FavoritesLogicHandler(m_favoritesState, m_fileManager, m_clock,
                                                       m_sceneScope);
    m_home = new home::GlobalManager({m_quoteState, m_fileManager, *m_favorites, m_clock, m_random},
                                     m_sceneScope);
    m_gestures = new home::GesturesManager({*m_home, m_services.clipboard, m_toast, m_clock},
                                           m_sceneScope);
    m_homeCategories = new favorites::HomeCategories(*m_favorites, m_clock, m_sceneScope);
    m_exportPage = new startup::Page(QStringLiteral("TemplateExport"), m_sceneScope);
    m_footer = new home::HomeButtonsActions(
        {*m_home, *m_favorites, *m_homeCategories, m_share, *m_exportPage, m_clock}, m_sceneScope);
    home::GlobalManager* global = m_home;
    m_screenshotArea = new home::ScreenshotManager([global] { return global->CurrentTovi(); },
                                                   m_sceneScope);
    m_screenshotHandler = new home::ScreenshotHandler(m_services.gallery, m_sceneScope);
    m_home->SetCapture(*m_screenshotArea, *m_screenshotHandler);
    m_templates = new home::HomeTemplatesManager(
        {*m_home, *m_screenshotHandler, *m_exportPage, m_toast, m_clock, m_random}, m_sceneScope);
    // The double tap makes a picture of the quote, as its setting's name says.
    connect(m_gestures, &home::GesturesManager::doubleTapped, m_footer,
            &home::HomeButtonsActions::ScreenAction);

    home::GesturesManager* gestures = m_gestures;
    m_home->Init([gestures](const core::Gestures& g) {
        gestures->ChangeGestureSettings(g.DoubleTap, g.SlideTap, g.LongTap);
    });
    // Coming back to the home page finds the action bar collapsed.
    home::HomeButtonsActions* footer = m_footer;
    connect(m_pages->page(CommonVariables::HomepageObjectName), &startup::Page::shownChanged, footer,
            [footer](bool shown) {
                if (shown)
                    footer->CheckForCollapsed();
            });
}

void AppRoot::setScreenWidth(double width)
{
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
