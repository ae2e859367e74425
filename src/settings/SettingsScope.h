#pragma once

#include "AudioManager.h"
#include "BuiltInMusic.h"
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
    // desktop has a tray. Its owner (the desktop shell) shows its state and is told of a
    // change (keepInTrayToggled).
    Q_PROPERTY(bool keepInTray READ keepInTray NOTIFY keepInTrayChanged)
    Q_PROPERTY(bool hasTray READ hasTray NOTIFY hasTrayChanged)
    // Whether the home page draws the user's own quotes too, as stored in the personal data.
    Q_PROPERTY(bool includeOwnQuotes READ includeOwnQuotes NOTIFY includeOwnQuotesChanged)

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
    bool keepInTray() const { return m_keepInTray; }
    // Shows the owner's state, without telling it.
    void ShowKeepInTray(bool on);
    Q_INVOKABLE void ToggleKeepInTray(bool on);
    bool hasTray() const { return m_hasTray; }
    bool includeOwnQuotes() const { return m_quotes.PersonalData.IncludeOwnQuotes; }
    // Stored at once; a change that could not be stored is undone, and the user told.
    Q_INVOKABLE void ToggleIncludeOwnQuotes(bool on);
    void SetHasTray(bool hasTray)
    {
        if (hasTray != m_hasTray) {
            m_hasTray = hasTray;
            Q_EMIT hasTrayChanged();
        }
    }

Q_SIGNALS:
    void keepInTrayChanged();
    void keepInTrayToggled(bool on);
    void hasTrayChanged();
    void includeOwnQuotesChanged();

private:
    engine::Page& m_page;
    engine::Page& m_gesturesPage;
    AudioManager& m_audio;
    QObject* m_fileDialog;
    SettingsManager m_settings;
    GesturesUIManager m_gestures;
    CreditsUIManager m_credits;
    core::QuoteState& m_quotes;
    core::FileManager& m_files;
    platform::Toast& m_toast;
    bool m_keepInTray = false;
    bool m_hasTray = false;
};

} // namespace settings
