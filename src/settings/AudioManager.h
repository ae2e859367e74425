#pragma once

#include "engine/FrameClock.h"
#include "engine/Task.h"
#include "platform/AudioPlayer.h"
#include "platform/MusicDuck.h"
#include "records/Music.h"

#include <QList>
#include <QObject>
#include <QUrl>

namespace settings {

// The background music: one built-in track or the user's own file at a time, looping, with
// every change softened by volume fades run on the frame clock. Started once from the
// stored settings; the settings page changes it with Play().
class AudioManager : public QObject, public platform::MusicDuck {
    Q_OBJECT
    Q_PROPERTY(double volume READ volume NOTIFY volumeChanged)
    // The music that is really playing: a built-in track's number, 0 for the user's file.
    Q_PROPERTY(int playingMusicId READ playingMusicId NOTIFY playingMusicIdChanged)

public:
    // Seconds per unit of volume: a fade over the 0.5 range lasts 0.5 × speed = 1 s.
    static constexpr double speed = 2.0;
    static constexpr double MaxVolume = 0.5;
    // After the output went away (the sound server stopped), the music is set up again this
    // long after, then twice as long after each try that fails again, up to the longest.
    static constexpr double FirstReconnectSeconds = 2.0;
    static constexpr double LongestReconnectSeconds = 30.0;
    // A duck (speech over the music) and its end fade over this long.
    static constexpr double DuckFadeSeconds = 0.3;

    AudioManager(platform::AudioPlayer& player, engine::FrameClock& clock, QList<QUrl> musics,
                 QObject* parent = nullptr);

    // Starts the music the stored settings ask for; called once, at start-up.
    void CheckAndPlay(const core::Music& music);
    // Changes the music: with `playMusic`, a transition to the given music; without, a fade
    // to silence. Whatever fade or load was running ends where it stands.
    void Play(int musicId, bool playMusic, const QString& musicPath);

    // Whether a file of the user's can be played; asked before the music is switched to it.
    void CheckPlayable(const QString& path, QObject* context, std::function<void(bool)> done);
    // True when `path` was found missing or unplayable the last time it was to play.
    bool IsUnavailable(const QString& path) const
    {
        return !path.isEmpty() && path == m_unavailablePath;
    }

    // The fades' volume; the player plays it times the duck gain.
    double volume() const { return m_volume; }
    void SetDuckGain(double gain) override;
    // The gain as the duck's fade has it now.
    double DuckGain() const { return m_duckGain; }
    int playingMusicId() const { return m_playingMusicId; }
    bool playRequested() const { return playMusic; }
    int BuiltInCount() const { return int(m_musics.size()); }
    bool Busy() const { return !m_tasks.Empty(); }

Q_SIGNALS:
    void volumeChanged();
    void playingMusicIdChanged();
    // The user's file could not be played, and track 1 plays instead.
    void customMusicUnavailable(const QString& path);

private:
    void InitAudio();
    void chooseSource(int id, const QString& path);
    void PlayMusic(int id);
    engine::Task SmoothTransitionMusics(int id, QString path);
    engine::Task PlayMusicPath(QString path);
    engine::Task IncreaseVolumeSmooth();
    engine::Task DecreaseVolumeSmooth();
    void setVolume(double volume);
    void applyDuckGain(double gain);
    void setPlayingMusicId(int id);
    void fallBackFrom(const QString& path, const char* why);
    void playerStateChanged();
    void reconnect();

    platform::AudioPlayer& m_player;
    engine::FrameClock& m_clock;
    QList<QUrl> m_musics;
    engine::TaskSet m_tasks;
    int musicId = 1;
    bool playMusic = true;
    QString musicPath;
    int m_playingMusicId = -1;
    QString m_unavailablePath;
    double m_volume = 0.0;
    double m_duckGain = 1.0;
    // What the duck's fade runs on.
    QObject m_duckFade;
    bool m_reconnectPending = false;
    double m_reconnectSeconds = FirstReconnectSeconds;
    double m_lastReconnect = -1e9;
};

} // namespace settings
