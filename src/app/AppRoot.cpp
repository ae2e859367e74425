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
    , m_sceneLoader(m_clock)
{
    m_fileManager.SetBuiltInQuotes(&AppRoot::builtInQuotes);
    connect(&m_sceneLoader, &startup::SceneLoader::sceneChanging, this, &AppRoot::enterScene);
}

AppRoot::~AppRoot()
{
    delete m_splash;
    delete m_onboarding;
    delete m_pages;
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
    for (QObject* old : std::initializer_list<QObject*>{m_splash, m_onboarding, m_pages}) {
        if (old)
            old->deleteLater();
    }
    m_splash.clear();
    m_onboarding.clear();
    m_pages.clear();

    if (sceneName == startup::SceneLoader::StartupScene) {
        startup::SplashscreenManager::Services services{
            m_fileManager,       m_quoteState, *m_singletons.Instance<core::QuotesManager>(),
            m_services.preferences, m_services.screenAwake, m_toast, m_audioManager,
            m_sceneLoader,       m_clock};
        m_splash = new startup::SplashscreenManager(services, builtInQuotes(), this);
        m_splash->StartSplashAnimation();
    } else if (sceneName == CommonVariables::ScenesOnBoarding) {
        m_onboarding = new startup::OnBoardingUIManager(m_clock, m_sceneLoader, this);
    } else if (sceneName == CommonVariables::ScenesApplication) {
        auto* pages = new startup::PagesManipulator(m_clock, ApplicationPages(), {}, this);
        if (m_singletons.Adopt(pages))
            m_pages = pages;
        else
            delete pages;
    }
    Q_EMIT sceneControllersChanged();
}

QString AppRoot::homeQuote() const
{
    if (m_quoteState.UnseenQuotes.isEmpty())
        return CommonVariables::Quotes_DefaultQuote;
    QString quote = m_quoteState.UnseenQuotes.front();
    return quote.replace(u'@', u'\n');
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
