#include "MainScene.h"

#include "CommonVariables.h"
#include "startup/PageRegistry.h"

#include <QLoggingCategory>
#include <QQmlEngine>

namespace app {

using core::CommonVariables;

namespace {

Q_LOGGING_CATEGORY(lcScene, "tovi.scene")

using startup::PageEntry;

// Every page's entry, as its subsystem wrote it; linking this list is what makes a page's
// layout without an entry fail to build.
const QList<const PageEntry*>& PageEntries()
{
    static const QList<const PageEntry*> entries{
#define TOVI_PAGE_ID(Id) &startup::pages::Id,
#include "startup/PageList.inc"
#undef TOVI_PAGE_ID
    };
    return entries;
}

const PageEntry* entryOf(startup::PagesManipulator::PageId page)
{
    for (const PageEntry* entry : PageEntries()) {
        if (entry->id == page)
            return entry;
    }
    return nullptr;
}

// The pages made ahead, the most used first; the home page is made with the scene.
QList<startup::PagesManipulator::PageId> BackgroundOrder()
{
    using PageId = startup::PagesManipulator::PageId;
    QList<PageId> order{PageId::Settings, PageId::Favorites, PageId::Search};
    for (const PageId page : startup::PagesManipulator::AllPages()) {
        if (page != PageId::Home && !order.contains(page))
            order.append(page);
    }
    return order;
}

} // namespace

QStringList MainScene::PageNames()
{
    const QStringList names = startup::PagesManipulator::AllPageNames();
    // The client's scope looks its pages up itself: a name the switcher lacks stops here,
    // by name, rather than as a missing page inside the scope.
    for (const QString& name : client::ClientScope::PageNames()) {
        if (!names.contains(name))
            qFatal("The main scene has no page named %s", qUtf8Printable(name));
    }
    return names;
}

void MainScene::placePages()
{
    const QList<QObject*> scopes{&m_favorites, &m_home,          &m_settings,
                                 &m_search,    &m_notifications, &m_client};
    for (const PageEntry* entry : PageEntries()) {
        const QString name = startup::PagesManipulator::PageName(entry->id);
        QObject* scope = nullptr;
        for (QObject* candidate : scopes) {
            if (candidate->metaObject() == entry->scope)
                scope = candidate;
        }
        // A page owned by a subsystem the scene does not build is a wiring fault: stop at once.
        if (!scope)
            qFatal("The main scene has no %s for the page %s", entry->scope->className(),
                   qUtf8Printable(name));
        if (entry->makeController) {
            m_pageControllers.emplace_back(entry->makeController(*scope, page(name)));
            scope = m_pageControllers.back().get();
        }
        // Handed to the layouts by a call, which would give a parentless object to the
        // engine's collector; the scene owns them.
        QQmlEngine::setObjectOwnership(scope, QQmlEngine::CppOwnership);
        m_pageScopes.insert(entry->id, scope);
    }
}

QObject* MainScene::scopeOf(startup::PagesManipulator::PageId page) const
{
    QObject* scope = m_pageScopes.value(page);
    if (!scope)
        qCWarning(lcScene).noquote() << "[!] No page has the id" << int(page);
    return scope;
}

startup::PagesManipulator::PageId MainScene::sectionOf(startup::PagesManipulator::PageId page) const
{
    const PageEntry* entry = entryOf(page);
    return entry ? entry->section : page;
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
    , m_backgroundPages(s.clock, m_pages, BackgroundOrder())
    , m_favorites({.state = s.favorites,
                   .fileManager = s.fileManager,
                   .favoritesPage = page(favorites::FavoritesScope::FavoritesPageName),
                   .categoriesPage = page(favorites::FavoritesScope::CategoriesPageName),
                   .ownQuotesPage = page(favorites::FavoritesScope::OwnQuotesPageName),
                   .quotes = s.quotes,
                   .cache = *s.singletons.Instance<core::QuotesManager>(),
                   .switchPageTo = [this](const QString& name) { m_pages.SwitchPageTo(name); },
                   .toast = s.toast,
                   .clock = s.clock})
    , m_home({.page = page(CommonVariables::HomepageObjectName),
              .quotes = s.quotes,
              .fileManager = s.fileManager,
              .favorites = *m_favorites.logic(),
              .homeCategories = *m_favorites.homeCategories(),
              .clipboard = s.clipboard,
              .toast = s.toast,
              .share = s.share,
              .gallery = s.gallery,
              .speech = s.speech,
              .music = s.audioManager,
              .clock = s.clock,
              .random = s.random})
    , m_settings({.page = page(settings::SettingsScope::SettingsPageName),
                  .gesturesPage = page(CommonVariables::SceneGestures),
                  .quotes = s.quotes,
                  .fileManager = s.fileManager,
                  .audioManager = s.audioManager,
                  .gesturesManager = *m_home.gestures(),
                  .picker = s.audioFilePicker,
                  .links = s.links,
                  .toast = s.toast,
                  .pages = m_pages,
                  .clock = s.clock,
                  .addresses = {.serverBase = s.server.Base().toString(),
                                .contactMail = CommonVariables::ToviContactMail,
                                .packageId = QStringLiteral(TOVI_PACKAGE_ID),
                                .projectPage = CommonVariables::SecuredDefaultWebsite}})
    , m_search({.page = page(startup::PagesManipulator::SearchPageName),
                .manager = {.files = s.fileManager.Files(),
                            .favorites = *m_favorites.logic(),
                            .pages = m_pages,
                            .toast = s.toast,
                            .clock = s.clock,
                            .ownQuotes = &s.quotes.OwnQuotes}})
    , m_notifications({.page = page(notifications::NotificationsScope::PageName),
                       .pages = m_pages,
                       .personalData = s.quotes.PersonalData,
                       .fileManager = s.fileManager,
                       .notifications = s.notifications,
                       .clock = s.clock,
                       .toast = s.toast})
    , m_client({.pages = m_pages,
                .quotes = s.quotes,
                .fileManager = s.fileManager,
                .cache = *s.singletons.Instance<core::QuotesManager>(),
                .web = s.web,
                .connectivity = s.connectivity,
                // The update notification goes through the scheduler's service, when there
                // is one.
                .notifications = s.notifications.manager(),
                .server = s.server,
                .toast = s.toast,
                .clock = s.clock})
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

    // A favorite tapped on the favorites page, a search result tapped, and a quote
    // notification tapped while the app runs, are shown on the home page.
    auto showOnHome = [this](const QString& quote) {
        m_home.globalManager()->AssignQuote(quote);
        m_pages.SwitchPageTo(CommonVariables::HomepageObjectName);
    };
    connect(m_favorites.logic()->favoritesQuotesAdapter(),
            &favorites::FavoritesQuotesAdapter::assignQuoteRequested, m_home.globalManager(),
            showOnHome);
    connect(m_search.search()->searchAdapter(), &search::SearchAdapter::quoteChosen,
            m_home.globalManager(), showOnHome);
    connect(&s.notifications, &notifications::NotificationsManager::quoteNotificationTapped,
            m_home.globalManager(), showOnHome);
    // An own quote sent for review opens the submission form with it filled in.
    connect(m_favorites.ownQuotes(), &favorites::OwnQuotesManager::submitRequested,
            m_client.requests(), [this](const QString& quote) {
                client::RequestsHandler& form = *m_client.requests();
                form.SetForceMaintainInputs();
                form.SetupInputFields(form.fullName(), form.age(), quote, form.instagram(),
                                      form.email(), form.hashtag());
                m_pages.Open(startup::PagesManipulator::PageId::Request);
            });
    // Random quotes of the favorites or the own quotes follow them as they change.
    connect(m_favorites.logic(), &favorites::FavoritesLogicHandler::favoritesChanged,
            &s.notifications, [&notifications = s.notifications] {
                notifications.SourceQuotesChanged(core::QuoteSource::Favorites);
            });
    connect(m_favorites.ownQuotes(), &favorites::OwnQuotesManager::listChanged, &s.notifications,
            [&notifications = s.notifications] {
                notifications.SourceQuotesChanged(core::QuoteSource::OwnQuotes);
            });
    // The quote of the notification that opened the app comes first.
    m_home.globalManager()->pressedNotificationContent =
        std::exchange(s.notifications.pressedNotificationContent, QString());

    // The tray switch of the settings page is the desktop's own preference.
    QuoteOfTheDay& day = s.quoteOfTheDay;
    m_settings.ShowKeepInTray(day.keepInTray());
    m_settings.SetHasTray(day.trayShown());
    connect(&m_settings, &settings::SettingsScope::keepInTrayToggled, &day,
            &QuoteOfTheDay::setKeepInTray);
    connect(&day, &QuoteOfTheDay::trayShownChanged, this,
            [this, &day] { m_settings.SetHasTray(day.trayShown()); });

    placePages();
    m_home.Start();
    m_client.Start();
    m_backgroundPages.Start();
}

void MainScene::BackKeyPressed()
{
    if (m_share.open())
        m_share.Close();
    else if (!m_home.templates()->CloseOnBack() && !m_favorites.ownQuotes()->CloseOnBack())
        m_pages.BackKeyPressed();
}

} // namespace app
