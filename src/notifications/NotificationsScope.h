#pragma once

#include "FileManager.h"
#include "NotificationsManager.h"
#include "NotificationsUIManager.h"
#include "engine/FrameClock.h"
#include "engine/Page.h"
#include "records/PersonalData.h"
#include "startup/PagesManipulator.h"

#include <QObject>

namespace notifications {

// The notifications subsystem of the main scene: the settings page with its time dialog.
// The scheduler itself lives for the whole run; the page reaches it through here.
class NotificationsScope : public QObject {
    Q_OBJECT
    Q_PROPERTY(engine::Page* page READ page CONSTANT)
    Q_PROPERTY(notifications::NotificationsUIManager* settings READ settings CONSTANT)

public:
    static inline const QString PageName = QStringLiteral("Notifications");

    struct Services {
        engine::Page& page;
        startup::PagesManipulator& pages;
        core::PersonalData& personalData;
        core::FileManager& fileManager;
        NotificationsManager& notifications;
        engine::FrameClock& clock;
        platform::Toast& toast;
    };

    explicit NotificationsScope(Services services, QObject* parent = nullptr);

    engine::Page* page() { return &m_page; }
    NotificationsUIManager* settings() { return &m_settings; }
    // The page's own way back, to the page it was opened from.
    Q_INVOKABLE void Back();

private:
    engine::Page& m_page;
    startup::PagesManipulator& m_pages;
    NotificationsUIManager m_settings;
};

} // namespace notifications
