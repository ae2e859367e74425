#include "SplashscreenManager.h"

#include "CommonVariables.h"
#include "GetFileQuotes.h"
#include "Obsolete.h"

#include <QDateTime>

namespace startup {

using core::CommonVariables;

SplashscreenManager::SplashscreenManager(Services services, QString quotesTextAsset,
                                         QObject* parent)
    : QObject(parent)
    , m_services(services)
    , m_quotesTextAsset(std::move(quotesTextAsset))
{
    removeLeftoverSaves();
    CheckingForOlderVersion();
    m_startup = InitPersonalData();
}

void SplashscreenManager::CheckingForOlderVersion()
{
    core::Obsolete::MigrateOlderFiles(m_services.fileManager.Files());
}

engine::Task SplashscreenManager::InitPersonalData()
{
    core::FileManager& files = m_services.fileManager;
    core::QuoteState& quotes = m_services.quotes;
    const bool laterRun = m_services.preferences.Has(CommonVariables::PrefsFirstRun) &&
                          files.Files().Exists(CommonVariables::QuotesListPathFile);
    if (laterRun) {
        quotes.PersonalData = files.LoadPersonalData();
        files.LoadOwnQuotesFile();
        co_await GetFileQuotesInBackground(files, m_services.clock, m_services.prefetch);
        nextScene = CommonVariables::ScenesApplication;
    } else {
        storeFirstRunMark();
        quotes.PersonalData = files.LoadPersonalData();
        files.LoadOwnQuotesFile();
        files.SetUpCategories();
        if (files.Files().Exists(CommonVariables::QuotesListPathFile)) {
            // The mark can be lost with the preferences while the data stays: the stored
            // list may be a newer one from the server, and is never replaced by the
            // built-in one (a damaged list still falls back to it as it loads).
            qCWarning(lcStorage) << "[!] First run with a stored quote list: keeping it";
            co_await GetFileQuotesInBackground(files, m_services.clock, m_services.prefetch);
        } else {
            files.ReadQuotesFromTextAsset(m_quotesTextAsset);
        }
        nextScene = CommonVariables::ScenesOnBoarding;
    }
    // The cache is the stored list alone: the own quotes that joined the draw at its end
    // stay out of it.
    QStringList stored = quotes.UnseenQuotes;
    for (auto own = quotes.OwnQuotes.crbegin(); own != quotes.OwnQuotes.crend(); ++own) {
        if (!stored.isEmpty() && stored.back() == *own)
            stored.removeLast();
    }
    m_services.quotesManager.InitCacheList(stored);
    Q_EMIT startupFinished();
}

void SplashscreenManager::removeLeftoverSaves()
{
    m_services.fileManager.Files().RemoveLeftoverSaves(
        {CommonVariables::PersonalDataPathFile, CommonVariables::QuotesListPathFile,
         CommonVariables::FavoriteListPathFile, CommonVariables::CategoriesPathFile,
         CommonVariables::OwnQuotesPathFile});
}

void SplashscreenManager::storeFirstRunMark()
{
    if (m_services.preferences.SetString(CommonVariables::PrefsFirstRun,
                                         QDateTime::currentDateTime().toString()))
        return;
    // The next start will be a first run again, which keeps the data; the user should
    // still know that the disk refuses writes.
    qCWarning(lcStorage).noquote()
        << "[!] Could not store the preference" << CommonVariables::PrefsFirstRun;
    m_services.toast.Show(CommonVariables::Storage_SaveFailed);
}

void SplashscreenManager::PlayBackgroundMusic()
{
    m_services.audioManager.CheckAndPlay(m_services.quotes.PersonalData.Music);
}

void SplashscreenManager::ChangeScene()
{
    // One change of scene per start-up, however often the layout asks.
    if (m_sceneChangeRequested)
        return;
    m_sceneChangeRequested = true;
    m_tasks.Start(changeSceneWhenReady());
}

engine::Task SplashscreenManager::changeSceneWhenReady()
{
    // The splash may end before the data is in memory: the scene waits for it.
    co_await m_startup;
    if (!nextScene.isEmpty())
        m_services.sceneLoader.LoadNextLevel(nextScene);
}

void SplashscreenManager::StartSplashAnimation()
{
    engine::FrameClock& clock = m_services.clock;
    clock.Delay(this, MusicStartsAt, [this] { PlayBackgroundMusic(); });
    clock.Tweens()
        .Value(this, 0.0, 1.0, SplashSeconds)
        .OnUpdateValue([this](double progress) {
            m_splashProgress = progress;
            Q_EMIT splashProgressChanged();
        })
        .OnComplete([this] { ChangeScene(); });
}

} // namespace startup
