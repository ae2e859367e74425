#include "MainScene.h"

#include "CommonVariables.h"

#include <QLoggingCategory>

namespace app {

using core::CommonVariables;

namespace {
Q_LOGGING_CATEGORY(lcScene, "tovi.scene")
}

QStringList MainScene::PageNames()
{
    return startup::PagesManipulator::AllPageNames();
}

engine::Page& MainScene::page(const QString& name)
{
    // A scope that names a page the switcher does not have is a wiring fault: stop at once.
    engine::Page* found = m_pages.page(name);
    if (!found)
        qFatal("The main scene has no page named %s", qUtf8Printable(name));
    return *found;
}

MainScene::MainScene(Services s, QObject* parent)
    : QObject(parent)
    , m_share(s.share)
    , m_pages(s.clock, PageNames(), {})
    , m_favorites({s.favorites, s.fileManager, page(favorites::FavoritesScope::FavoritesPageName),
                   page(favorites::FavoritesScope::CategoriesPageName),
                   [this](const QString& name) { m_pages.SwitchPageTo(name); }, s.toast, s.clock})
    , m_home({page(CommonVariables::HomepageObjectName), s.quotes, s.fileManager,
              *m_favorites.logic(), *m_favorites.homeCategories(), s.clipboard, s.toast, s.share,
              s.gallery, s.speech, s.music, s.clock, s.random})
    , m_settings({page(settings::SettingsScope::SettingsPageName),
                  page(CommonVariables::SceneGestures),
                  s.quotes,
                  s.fileManager,
                  s.audioManager,
                  *m_home.gestures(),
                  s.audioFilePicker,
                  s.links,
                  s.toast,
                  m_pages,
                  s.clock,
                  {s.server.Base().toString(), CommonVariables::ToviContactMail,
                   QStringLiteral(TOVI_PACKAGE_ID), CommonVariables::SecuredDefaultWebsite}})
    , m_search({page(startup::PagesManipulator::SearchPageName),
                {s.fileManager.Files(), *m_favorites.logic(), *m_home.globalManager(), m_pages,
                 s.toast, s.clock}})
    , m_notifications({page(notifications::NotificationsScope::PageName), m_pages,
                       s.quotes.PersonalData, s.fileManager, s.notifications, s.clock, s.toast})
    , m_client({m_pages, s.quotes, s.fileManager, *s.singletons.Instance<core::QuotesManager>(),
                s.web, s.connectivity, s.notificationService, s.server, s.toast, s.clock})
    , m_fileDialogs(s.toast)
{
    // The scene before this one has taken its switcher with it.
    if (!s.singletons.Adopt(&m_pages))
        qCWarning(lcScene) << "[!] A second page switcher was made while one is alive";

    // A favorite that could not be written is undone; the user is told.
    connect(m_favorites.logic(), &favorites::FavoritesLogicHandler::saveFailed, this,
            [toast = &s.toast] { toast->Show(CommonVariables::Storage_SaveFailed); });

    // Coming back to the home page finds the action bar collapsed.
    connect(m_home.page(), &engine::Page::shownChanged, m_home.footer(), [this](bool shown) {
        if (shown)
            m_home.footer()->CheckForCollapsed();
    });

    // A favorite tapped on the favorites page, and a quote notification tapped while the app
    // runs, are shown on the home page.
    auto showOnHome = [this](const QString& quote) {
        m_home.globalManager()->AssignQuote(quote);
        m_pages.SwitchPageTo(CommonVariables::HomepageObjectName);
    };
    connect(m_favorites.logic()->favoritesQuotesAdapter(),
            &favorites::FavoritesQuotesAdapter::assignQuoteRequested, m_home.globalManager(),
            showOnHome);
    connect(&s.notifications, &notifications::NotificationsManager::quoteNotificationTapped,
            m_home.globalManager(), showOnHome);
    // The quote of the notification that opened the app comes first.
    m_home.globalManager()->pressedNotificationContent =
        std::exchange(s.notifications.pressedNotificationContent, QString());

    // The tray switch of the settings page is the desktop's own preference.
    QuoteOfTheDay& day = s.quoteOfTheDay;
    m_settings.trayToggle()->SetIsOnWithoutNotify(day.keepInTray());
    m_settings.SetHasTray(day.trayShown());
    connect(m_settings.trayToggle(), &settings::CheckBox::valueChanged, &day,
            &QuoteOfTheDay::setKeepInTray);
    connect(&day, &QuoteOfTheDay::trayShownChanged, this,
            [this, &day] { m_settings.SetHasTray(day.trayShown()); });

    m_home.Start();
    m_client.Start();
}

void MainScene::BackKeyPressed()
{
    if (m_share.open())
        m_share.Close();
    else if (!m_home.templates()->CloseOnBack())
        m_pages.BackKeyPressed();
}

} // namespace app
