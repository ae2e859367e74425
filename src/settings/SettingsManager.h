#pragma once

#include "AudioManager.h"
#include "BuiltInMusic.h"
#include "CustomMusicCardPrefab.h"
#include "FileManager.h"
#include "MusicCardPrefab.h"
#include "SharedState.h"
#include "engine/FadingOverlay.h"
#include "engine/FrameClock.h"
#include "engine/Page.h"
#include "engine/Task.h"
#include "home/TemplatePrefab.h"
#include "platform/AudioFilePicker.h"
#include "platform/LinkOpener.h"
#include "platform/Toast.h"
#include "startup/PagesManipulator.h"

#include <QObject>
#include <QUrl>

namespace settings {

// The settings page: the music switch and the row of music entries (the built-in tracks
// and one file of the user's), the template thumbnails with their full-screen preview,
// the way to the other settings pages, and the links to the store, the contact address
// and the server's privacy and terms pages. Each music change plays at once and is stored
// at once.
class SettingsManager : public QObject {
    Q_OBJECT
    // The music switch, as stored.
    Q_PROPERTY(bool music READ musicOn NOTIFY musicChanged)
    Q_PROPERTY(QList<settings::MusicCardPrefab*> musicCards READ musicCards CONSTANT)
    Q_PROPERTY(settings::CustomMusicCardPrefab* customMusicCard READ customMusicCard CONSTANT)
    Q_PROPERTY(bool musicEntriesShown READ musicEntriesShown NOTIFY musicEntriesShownChanged)
    Q_PROPERTY(QList<home::TemplatePrefab*> templatePrefabs READ templatePrefabs CONSTANT)
    Q_PROPERTY(QList<home::TemplatePrefab*> templatePreviews READ templatePreviews CONSTANT)
    // A template in full screen.
    Q_PROPERTY(engine::FadingOverlay* preview READ preview CONSTANT)

public:
    static constexpr double PreviewOpenSeconds = 1.0;
    static constexpr double PreviewCloseSeconds = 0.5;

    struct Links {
        QString serverBase;  // the server's base address (https://host/)
        QString contactMail; // the contact e-mail address
        QString packageId;   // the app's identifier in the store
        QString projectPage; // where the store link leads where there is no store
    };

    struct Services {
        core::QuoteState& quotes;
        core::FileManager& fileManager;
        AudioManager& audioManager;
        platform::AudioFilePicker& picker;
        platform::LinkOpener& links;
        platform::Toast& toast;
        engine::Page& page;
        startup::PagesManipulator& pages;
        engine::FrameClock& clock;
        QList<BuiltInTrack> tracks;
        Links addresses;
    };

    explicit SettingsManager(Services services, QObject* parent = nullptr);

    Q_INVOKABLE void PlayMusic(int id);
    Q_INVOKABLE void ToggleMusic(bool on);
    Q_INVOKABLE void AddCustomMusic();
    Q_INVOKABLE void OpenTemplatePreview(int templateId);
    Q_INVOKABLE void CloseTemplatePreview();
    Q_INVOKABLE void Evaluate();
    Q_INVOKABLE void ContactUs();
    Q_INVOKABLE void Policy();
    Q_INVOKABLE void Terms();
    // The rows that lead to the other settings pages ("Gestures", "Notifications", ...).
    Q_INVOKABLE void OpenPage(startup::PagesManipulator::PageId page);

    // The file types the picker offers: mp3 first, then what else the player plays.
    static QStringList AudioFilePatterns();
    // `base` and `path` joined with exactly one slash between them.
    static QString JoinAddress(const QString& base, const QString& path);

    bool musicOn() const { return m_services.quotes.PersonalData.Music.Play; }
    QList<MusicCardPrefab*> musicCards() const { return m_musicCards; }
    CustomMusicCardPrefab* customMusicCard() const { return m_customCard; }
    bool musicEntriesShown() const { return m_musicEntriesShown; }
    QList<home::TemplatePrefab*> templatePrefabs() const { return m_templatePrefabs; }
    QList<home::TemplatePrefab*> templatePreviews() const { return m_templatePreviews; }
    engine::FadingOverlay* preview() { return &m_preview; }
    bool previewShown() const { return m_preview.shown(); }
    double previewOpacity() const { return m_preview.opacity(); }
    bool isSwitching() const { return m_preview.fading(); }
    bool forceSkipValidation() const { return m_forceSkipValidation; }

Q_SIGNALS:
    void musicChanged();
    void musicEntriesShownChanged();
    // The page and both rows go back to their start.
    void scrollsReset();

private:
    engine::Task InitiatePage();
    void RefreshTemplatePrefabs();
    void RefreshScrollRects();
    void showStoredMusic();
    void markEntries(int id);
    int effectiveSelection() const;
    void customMusicPicked(const QString& path);
    void useCustomMusic(const QString& path);
    void refuseMusicFile(const QString& path);
    void setMusicEntriesShown(bool shown);
    void savePersonalData();
    void open(const QUrl& url);
    void closePreviewAtOnce();
    core::Music& music() { return m_services.quotes.PersonalData.Music; }

    Services m_services;
    QList<MusicCardPrefab*> m_musicCards;
    CustomMusicCardPrefab* m_customCard = nullptr;
    QList<home::TemplatePrefab*> m_templatePrefabs;
    QList<home::TemplatePrefab*> m_templatePreviews;
    engine::TaskSet m_tasks;
    bool m_musicEntriesShown = true;
    engine::FadingOverlay m_preview;
    bool m_forceSkipValidation = false;
};

} // namespace settings
