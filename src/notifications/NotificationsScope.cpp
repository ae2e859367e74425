/*
 * Builds the notifications page's settings object from the services handed in, has it load on each
 * showing, and passes Back() on to the page registry.
 */
#include "NotificationsScope.h"

#include "startup/PageRegistry.h"

namespace notifications {

NotificationsScope::NotificationsScope(Services s, QObject* parent)
    : QObject(parent)
    , m_page(s.page)
    , m_pages(s.pages)
    , m_settings({.personalData = s.personalData,
                  .fileManager = s.fileManager,
                  .notifications = s.notifications,
                  .clock = s.clock,
                  .toast = s.toast})
{
    // Each showing reads the stored settings again.
    connect(&m_page, &engine::Page::shownChanged, &m_settings, [this](bool shown) {
        // The signal also comes when the page is hidden, which must not reload the settings.
        if (shown)
            m_settings.InitiatePage();
    });
}

void NotificationsScope::Back()
{
    m_pages.BackToPreviousPage();
}

} // namespace notifications

TOVI_PAGE(Notifications, notifications::NotificationsScope, Settings);
