#pragma once

#include "FileDialogOpener.h"
#include "FileManager.h"
#include "QuoteOfTheDay.h"
#include "SharedState.h"
#include "client/ClientScope.h"
#include "engine/FrameClock.h"
#include "engine/Random.h"
#include "engine/Singletons.h"
#include "favorites/FavoritesScope.h"
#include "home/HomeScope.h"
#include "notifications/NotificationsManager.h"
#include "notifications/NotificationsScope.h"
#include "platform/AudioFilePicker.h"
#include "platform/Clipboard.h"
#include "platform/GallerySaver.h"
#include "platform/LinkOpener.h"
#include "platform/Toast.h"
#include "platform/desktop/DesktopShare.h"
#include "search/SearchScope.h"
#include "settings/AudioManager.h"
#include "settings/SettingsScope.h"
#include "startup/BackgroundPages.h"
#include "startup/PagesManipulator.h"

#include <QMap>
#include <QObject>

#include <memory>
#include <vector>

namespace app {

// The main scene ("Application"): the page switcher, one scope per subsystem in the order they
// depend on each other, and the few connections between subsystems, all in this file. Lives
// while the scene is shown.
class MainScene : public QObject {
    Q_OBJECT
    Q_PROPERTY(startup::PagesManipulator* pages READ pages CONSTANT)
    // The pages made ahead of their first showing, while the scene stands idle.
    Q_PROPERTY(startup::BackgroundPages* backgroundPages READ backgroundPages CONSTANT)
    Q_PROPERTY(platform::DesktopShare* share READ share CONSTANT)
    Q_PROPERTY(favorites::FavoritesScope* favorites READ favorites CONSTANT)
    Q_PROPERTY(home::HomeScope* home READ home CONSTANT)
    Q_PROPERTY(settings::SettingsScope* settings READ settings CONSTANT)
    Q_PROPERTY(search::SearchScope* search READ search CONSTANT)
    Q_PROPERTY(notifications::NotificationsScope* notifications READ notifications CONSTANT)
    Q_PROPERTY(client::ClientScope* client READ client CONSTANT)
    Q_PROPERTY(app::FileDialogOpener* fileDialogs READ fileDialogs CONSTANT)
    // Every page's name, in the order of PageId: the scene's layout makes one page of each.
    Q_PROPERTY(QStringList pageNames READ pageNames CONSTANT)

public:
    struct Services {
        core::QuoteState& quotes;
        core::FavoritesState& favorites;
        core::FileManager& fileManager;
        engine::Singletons& singletons;
        platform::Clipboard& clipboard;
        platform::Toast& toast;
        platform::DesktopShare& share;
        platform::GallerySaver& gallery;
        notifications::NotificationsManager& notifications;
        platform::Speech& speech;
        engine::FrameClock& clock;
        engine::Random& random;
        // The music, which also makes way for the read-aloud voice.
        settings::AudioManager& audioManager;
        platform::AudioFilePicker& audioFilePicker;
        platform::LinkOpener& links;
        platform::WebClient& web;
        platform::Connectivity& connectivity;
        const client::ServerAddress& server;
        QuoteOfTheDay& quoteOfTheDay;
    };

    // The pages the switcher knows, every PageId; the scene's layout holds one item for each.
    static QStringList PageNames();

    explicit MainScene(Services services, QObject* parent = nullptr);

    // The back key closes what lies on top first: the share sheet, the picture page, the own
    // quotes' editor or panel, and only then the page (which the switcher leads home).
    Q_INVOKABLE void BackKeyPressed();

    // What the page's layout is handed: its own controller, or the scope that owns it.
    Q_INVOKABLE QObject* scopeOf(startup::PagesManipulator::PageId page) const;
    // The page whose tab is lit while `page` is shown.
    Q_INVOKABLE startup::PagesManipulator::PageId
    sectionOf(startup::PagesManipulator::PageId page) const;

    QStringList pageNames() const { return PageNames(); }
    startup::PagesManipulator* pages() { return &m_pages; }
    startup::BackgroundPages* backgroundPages() { return &m_backgroundPages; }
    platform::DesktopShare* share() { return &m_share; }
    favorites::FavoritesScope* favorites() { return &m_favorites; }
    home::HomeScope* home() { return &m_home; }
    settings::SettingsScope* settings() { return &m_settings; }
    search::SearchScope* search() { return &m_search; }
    notifications::NotificationsScope* notifications() { return &m_notifications; }
    client::ClientScope* client() { return &m_client; }
    FileDialogOpener* fileDialogs() { return &m_fileDialogs; }

private:
    engine::Page& page(const QString& name);
    // Finds each page's scope and makes the pages' own controllers.
    void placePages();

    platform::DesktopShare& m_share;
    startup::PagesManipulator m_pages;
    startup::BackgroundPages m_backgroundPages;
    favorites::FavoritesScope m_favorites;
    home::HomeScope m_home;
    settings::SettingsScope m_settings;
    search::SearchScope m_search;
    notifications::NotificationsScope m_notifications;
    client::ClientScope m_client;
    FileDialogOpener m_fileDialogs;
    // Each page's scope or controller, by PageId. The controllers made for the pages come
    // after the scopes, so they go before the scopes they work on.
    QMap<startup::PagesManipulator::PageId, QObject*> m_pageScopes;
    std::vector<std::unique_ptr<QObject>> m_pageControllers;
};

} // namespace app
