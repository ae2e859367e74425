#include "SettingsManager.h"

#include "CommonVariables.h"
#include "SettingsLog.h"

#include <QFileInfo>
#include <QPointer>

using namespace Qt::StringLiterals;

namespace settings {

using core::CommonVariables;

SettingsManager::SettingsManager(Services services, QObject* parent)
    : QObject(parent)
    , m_services(std::move(services))
    , m_preview(m_services.clock, PreviewOpenSeconds, PreviewCloseSeconds)
{
    setObjectName(QStringLiteral("Settings"));
    // Entry 0 is the user's own file; entry n is built-in track n.
    m_musicCards.append(new MusicCardPrefab(0, {}, {}, this));
    for (int i = 0; i < m_services.tracks.size(); ++i) {
        const BuiltInTrack& track = m_services.tracks[i];
        m_musicCards.append(new MusicCardPrefab(i + 1, track.title, track.author, this));
    }
    m_customCard = new CustomMusicCardPrefab(*m_musicCards.front(),
                                             {.music = music(),
                                              .savePersonalData = [this] { savePersonalData(); },
                                              .playMusic = [this](int id) { PlayMusic(id); },
                                              .clock = m_services.clock},
                                             this);

    for (int i = 0; i < home::TemplatePrefab::Count; ++i) {
        auto* thumbnail = new home::TemplatePrefab(i, m_services.quotes, this);
        connect(thumbnail, &home::TemplatePrefab::previewRequested, this,
                &SettingsManager::OpenTemplatePreview);
        m_templatePrefabs.append(thumbnail);
        m_templatePreviews.append(new home::TemplatePrefab(i, m_services.quotes, this));
    }

    connect(&m_musicToggle, &CheckBox::valueChanged, this, &SettingsManager::SaveMusicToggle);
    connect(&m_services.page, &engine::Page::shownChanged, this, [this](bool shown) {
        if (shown)
            m_tasks.Start(InitiatePage());
        else
            closePreviewAtOnce();
    });
    // The user's file went missing while it was to play: the entry of the track that plays
    // in its place is the one marked.
    connect(&m_services.audioManager, &AudioManager::customMusicUnavailable, this,
            [this] { markEntries(effectiveSelection()); });
    // The page's first fade-in already shows the stored music.
    showStoredMusic();
}

engine::Task SettingsManager::InitiatePage()
{
    RefreshTemplatePrefabs();
    RefreshScrollRects();
    co_await m_services.clock.WaitEndOfFrame();
    showStoredMusic();
}

void SettingsManager::showStoredMusic()
{
    const core::Music& stored = music();
    m_musicToggle.SetIsOnWithoutNotify(stored.Play);
    setMusicEntriesShown(stored.Play);
    MusicCardPrefab& custom = *m_musicCards.front();
    if (!stored.CustomMusicLocation.isEmpty() && stored.MusicIndex <= 0) {
        custom.SetShown(true);
        m_customCard->SetupMusic(QFileInfo(stored.CustomMusicLocation).completeBaseName(), {});
    } else {
        custom.SetShown(false);
    }
    markEntries(effectiveSelection());
}

void SettingsManager::RefreshTemplatePrefabs()
{
    for (home::TemplatePrefab* thumbnail : std::as_const(m_templatePrefabs))
        thumbnail->RefreshContent();
    for (home::TemplatePrefab* preview : std::as_const(m_templatePreviews))
        preview->RefreshContent();
}

void SettingsManager::RefreshScrollRects()
{
    Q_EMIT scrollsReset();
}

void SettingsManager::markEntries(int id)
{
    for (MusicCardPrefab* card : std::as_const(m_musicCards)) {
        if (card->index() == id)
            card->Play();
        else
            card->Stop();
    }
}

int SettingsManager::effectiveSelection() const
{
    const core::Music& stored = m_services.quotes.PersonalData.Music;
    if (stored.MusicIndex <= 0) {
        const bool reachable = !stored.CustomMusicLocation.isEmpty() &&
                               !m_services.audioManager.IsUnavailable(stored.CustomMusicLocation);
        return reachable ? 0 : 1;
    }
    return stored.MusicIndex < m_musicCards.size() ? stored.MusicIndex : 1;
}

void SettingsManager::PlayMusic(int id)
{
    if (id < 0 || id >= m_musicCards.size())
        return;
    core::Music& stored = music();
    // Switching to the user's file: it may have gone since it was chosen, so it is tried
    // first, and the music that plays goes on if it cannot be played.
    if (id == 0 && !m_forceSkipValidation && m_services.audioManager.playingMusicId() != 0) {
        const QString path = stored.CustomMusicLocation;
        m_services.audioManager.CheckPlayable(path, this, [this, path](bool playable) {
            if (!playable) {
                refuseMusicFile(path);
                markEntries(effectiveSelection());
                return;
            }
            m_forceSkipValidation = true;
            PlayMusic(0);
        });
        return;
    }
    markEntries(id);
    if (id == stored.MusicIndex && !m_forceSkipValidation)
        return;
    const QString path = id == 0 ? stored.CustomMusicLocation : QString();
    m_services.audioManager.Play(id, true, path);
    stored.MusicIndex = id;
    savePersonalData();
    m_forceSkipValidation = false;
}

void SettingsManager::SaveMusicToggle()
{
    const bool on = m_musicToggle.isOn();
    core::Music& stored = music();
    m_services.audioManager.Play(stored.MusicIndex, on, stored.CustomMusicLocation);
    setMusicEntriesShown(on);
    stored.Play = on;
    savePersonalData();
}

QStringList SettingsManager::AudioFilePatterns()
{
    return {QStringLiteral("*.mp3"),  QStringLiteral("*.ogg"),  QStringLiteral("*.oga"),
            QStringLiteral("*.opus"), QStringLiteral("*.flac"), QStringLiteral("*.wav"),
            QStringLiteral("*.m4a")};
}

void SettingsManager::AddCustomMusic()
{
    QPointer<SettingsManager> self(this);
    const platform::AudioFilePicker::Permission permission =
        m_services.picker.PickFile(AudioFilePatterns(), [self](const QString& path) {
            if (self)
                self->customMusicPicked(path);
        });
    qCDebug(lcMusic).noquote() << u"Permission result: "_s +
                                      platform::AudioFilePicker::PermissionName(permission);
}

void SettingsManager::customMusicPicked(const QString& path)
{
    if (path.isEmpty()) {
        qCDebug(lcMusic) << "Operation cancelled";
        return;
    }
    // Asked before anything changes: a file that cannot play leaves the music as it was.
    m_services.audioManager.CheckPlayable(path, this, [this, path](bool playable) {
        if (playable)
            useCustomMusic(path);
        else
            refuseMusicFile(path);
    });
}

void SettingsManager::useCustomMusic(const QString& path)
{
    music().CustomMusicLocation = path;
    m_musicCards.front()->SetShown(true);
    m_customCard->SetupMusic(QFileInfo(path).completeBaseName(), {});
    m_forceSkipValidation = true;
    PlayMusic(0);
}

void SettingsManager::refuseMusicFile(const QString& path)
{
    qCDebug(lcMusic).noquote() << "[!] The audio file cannot be played:" << path;
    m_services.toast.Show(CommonVariables::Music_CannotPlay);
}

void SettingsManager::OpenTemplatePreview(int templateId)
{
    if (m_preview.fading())
        return;
    for (home::TemplatePrefab* preview : std::as_const(m_templatePreviews))
        preview->SetShown(preview->templateId() == templateId);
    m_preview.Open();
}

void SettingsManager::CloseTemplatePreview()
{
    m_preview.Close();
}

void SettingsManager::closePreviewAtOnce()
{
    // Leaving the page (the back key) leaves no preview behind for the next visit.
    m_preview.CloseAtOnce();
}

QString SettingsManager::JoinAddress(const QString& base, const QString& path)
{
    QString head = base;
    while (head.endsWith(u'/'))
        head.chop(1);
    QString tail = path;
    while (tail.startsWith(u'/'))
        tail.remove(0, 1);
    return head + u'/' + tail;
}

void SettingsManager::Evaluate()
{
    const QUrl store(u"market://details?id="_s + m_services.addresses.packageId);
    // Where no store app takes the address (a desktop), the project's own page stands in.
    if (m_services.links.CanOpen(store))
        open(store);
    else
        open(QUrl(m_services.addresses.projectPage));
}

void SettingsManager::ContactUs()
{
    open(QUrl(u"mailto:"_s + m_services.addresses.contactMail));
}

void SettingsManager::Policy()
{
    open(QUrl(JoinAddress(m_services.addresses.serverBase, QStringLiteral("/privacy"))));
}

void SettingsManager::Terms()
{
    open(QUrl(JoinAddress(m_services.addresses.serverBase, QStringLiteral("/terms"))));
}

void SettingsManager::OpenPage(startup::PagesManipulator::PageId page)
{
    m_services.pages.Open(page);
}

void SettingsManager::open(const QUrl& url)
{
    if (!m_services.links.OpenUrl(url))
        qCDebug(lcSettings).noquote() << "[!] No handler opened" << url.toString();
}

void SettingsManager::setMusicEntriesShown(bool shown)
{
    if (shown == m_musicEntriesShown)
        return;
    m_musicEntriesShown = shown;
    Q_EMIT musicEntriesShownChanged();
}

void SettingsManager::savePersonalData()
{
    if (!m_services.fileManager.SavePersonalData())
        m_services.toast.Show(CommonVariables::Storage_SaveFailed);
}

} // namespace settings
