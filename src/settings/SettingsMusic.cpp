// The settings page's music: the switch, the row of entries and a file of the user's own.

#include "SettingsManager.h"

#include "CommonVariables.h"
#include "SettingsLog.h"

#include <QFileInfo>
#include <QPointer>

using namespace Qt::StringLiterals;

namespace settings {

using core::CommonVariables;

// Brings the row in line with the stored settings when nothing has been chosen on the page; it
// neither starts playback nor saves.
void SettingsManager::showStoredMusic()
{
    const core::Music& stored = music();
    // Shown as stored, without acting on it.
    Q_EMIT musicChanged();
    setMusicEntriesShown(stored.Play);
    MusicCardPrefab& custom = *m_musicCards.front();
    // The user's card needs both a stored location and an index of 0 or below: with a location
    // stored but MusicIndex 2, it stays hidden.
    if (!stored.CustomMusicLocation.isEmpty() && stored.MusicIndex <= 0) {
        custom.SetShown(true);
        m_customCard->SetupMusic(QFileInfo(stored.CustomMusicLocation).completeBaseName(), {});
    } else {
        custom.SetShown(false);
    }
    markEntries(effectiveSelection());
}

// An id that matches no card stops them all.
void SettingsManager::markEntries(int id)
{
    for (MusicCardPrefab* card : std::as_const(m_musicCards)) {
        if (card->index() == id)
            card->Play();
        else
            card->Stop();
    }
}

// Gives the entry to mark without changing the stored index. With five cards, a stored 4 gives 4
// and a stored 7 falls back to 1; a stored 0 gives 0 only while the user's file has a location and
// is not reported unavailable, otherwise 1.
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

// Choosing the user's file can take two passes: the first hands the path to CheckPlayable and
// returns, and its callback sets m_forceSkipValidation and calls again, which then reaches Play.
// An id outside the row is ignored.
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
                // Puts the marks back on the stored selection, so the refused card does not stay
                // marked.
                markEntries(effectiveSelection());
                return;
            }
            m_forceSkipValidation = true;
            PlayMusic(0);
        });
        return;
    }
    markEntries(id);
    // Choosing the stored entry again only refreshes the marks. The flag gets past this, because a
    // new file can replace the old one while the index stays 0.
    if (id == stored.MusicIndex && !m_forceSkipValidation)
        return;
    const QString path = id == 0 ? stored.CustomMusicLocation : QString();
    m_services.audioManager.Play(id, true, path);
    stored.MusicIndex = id;
    savePersonalData();
    // The flag serves one call; clearing it makes the next switch to the user's file go through
    // the check again.
    m_forceSkipValidation = false;
}

void SettingsManager::ToggleMusic(bool on)
{
    core::Music& stored = music();
    if (on == stored.Play)
        return;
    m_services.audioManager.Play(stored.MusicIndex, on, stored.CustomMusicLocation);
    setMusicEntriesShown(on);
    // Set before the signal, because the music property reads this value when its listeners ask.
    stored.Play = on;
    Q_EMIT musicChanged();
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
    // The picker may answer after this object is destroyed; the guarded pointer is null by then
    // and the answer is dropped.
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
    // Stored first, since PlayMusic takes the path from here and its save then covers both
    // location and index.
    music().CustomMusicLocation = path;
    m_musicCards.front()->SetShown(true);
    m_customCard->SetupMusic(QFileInfo(path).completeBaseName(), {});
    // The file has just passed its check in customMusicPicked, so PlayMusic need not repeat it.
    m_forceSkipValidation = true;
    PlayMusic(0);
}

void SettingsManager::refuseMusicFile(const QString& path)
{
    qCDebug(lcMusic).noquote() << "[!] The audio file cannot be played:" << path;
    m_services.toast.Show(CommonVariables::Music_CannotPlay);
}

void SettingsManager::setMusicEntriesShown(bool shown)
{
    if (shown == m_musicEntriesShown)
        return;
    m_musicEntriesShown = shown;
    Q_EMIT musicEntriesShownChanged();
}

} // namespace settings
