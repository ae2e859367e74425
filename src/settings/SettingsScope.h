#pragma once

#include "AudioManager.h"
#include "BuiltInMusic.h"
#include "CheckBox.h"
#include "CheckBoxToggler.h"
#include "CreditsUIManager.h"
#include "FileManager.h"
#include "GesturesUIManager.h"
#include "SettingsManager.h"
#include "SharedState.h"
#include "engine/FrameClock.h"
#include "engine/Page.h"
#include "home/GesturesManager.h"
#include "platform/AudioFilePicker.h"
#include "platform/LinkOpener.h"
#include "platform/Toast.h"
#include "startup/PagesManipulator.h"

#include <QObject>

namespace settings {

// The settings subsystem of the main scene: the settings page with its music and links, and
// the gesture settings page. The music player itself lives for the whole run and is handed
// in; so is the home page's gesture switcher, which the gesture settings drive.
class SettingsScope : public QObject {
    Q_OBJECT
    Q_PROPERTY(engine::Page* page READ page CONSTANT)
    Q_PROPERTY(engine::Page* gesturesPage READ gesturesPage CONSTANT)
    Q_PROPERTY(settings::SettingsManager* settings READ settings CONSTANT)
    Q_PROPERTY(settings::GesturesUIManager* gestures READ gestures CONSTANT)
    Q_PROPERTY(settings::CreditsUIManager* credits READ credits CONSTANT)
    Q_PROPERTY(settings::AudioManager* audio READ audio CONSTANT)
    // The desktop's file dialog, when the picker is one the layout draws; null otherwise.
    Q_PROPERTY(QObject* fileDialog READ fileDialog CONSTANT)
    // Whether closing the window keeps the app in the desktop's tray; shown only where the
    // desktop has a tray. Its owner (the desktop shell) connects to it.
    Q_PROPERTY(settings::CheckBox* trayToggle READ trayToggle CONSTANT)
    Q_PROPERTY(settings::CheckBoxToggler* trayToggler READ trayToggler CONSTANT)
    Q_PROPERTY(bool hasTray READ hasTray NOTIFY hasTrayChanged)
    // Whether the home page draws the user's own quotes too (stored in the personal data).
    Q_PROPERTY(settings::CheckBox* ownQuotesToggle READ ownQuotesToggle CONSTANT)
    Q_PROPERTY(settings::CheckBoxToggler* ownQuotesToggler READ ownQuotesToggler CONSTANT)

public:
    static inline const QString SettingsPageName = QStringLiteral("Settings");

    struct Services {
        engine::Page& page;
        engine::Page& gesturesPage;
        core::QuoteState& quotes;
        core::FileManager& fileManager;
        AudioManager& audioManager;
        home::GesturesManager& gesturesManager;
        platform::AudioFilePicker& picker;
        platform::LinkOpener& links;
        platform::Toast& toast;
        startup::PagesManipulator& pages;
        engine::FrameClock& clock;
        SettingsManager::Links addresses;
    };

    explicit SettingsScope(Services services, QObject* parent = nullptr);

    engine::Page* page() { return &m_page; }
    engine::Page* gesturesPage() { return &m_gesturesPage; }
    SettingsManager* settings() { return &m_settings; }
    GesturesUIManager* gestures() { return &m_gestures; }
    CreditsUIManager* credits() { return &m_credits; }
    AudioManager* audio() { return &m_audio; }
    QObject* fileDialog() const { return m_fileDialog; }
    CheckBox* trayToggle() { return &m_trayToggle; }
    CheckBoxToggler* trayToggler() { return &m_trayToggler; }
    bool hasTray() const { return m_hasTray; }
    CheckBox* ownQuotesToggle() { return &m_ownQuotesToggle; }
    CheckBoxToggler* ownQuotesToggler() { return &m_ownQuotesToggler; }
    void SetHasTray(bool hasTray)
    {
        if (hasTray != m_hasTray) {
            m_hasTray = hasTray;
            Q_EMIT hasTrayChanged();
        }
    }

Q_SIGNALS:
    void hasTrayChanged();

private:
    engine::Page& m_page;
    engine::Page& m_gesturesPage;
    AudioManager& m_audio;
    QObject* m_fileDialog;
    SettingsManager m_settings;
    GesturesUIManager m_gestures;
    CreditsUIManager m_credits;
    CheckBox m_trayToggle;
    CheckBoxToggler m_trayToggler{&m_trayToggle};
    bool m_hasTray = false;
    CheckBox m_ownQuotesToggle;
    CheckBoxToggler m_ownQuotesToggler{&m_ownQuotesToggle};
};

} // namespace settings
