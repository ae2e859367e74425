#include "AudioManager.h"

#include "SettingsLog.h"

#include <QFileInfo>

#include <algorithm>

Q_LOGGING_CATEGORY(lcMusic, "tovi.music")

namespace settings {

AudioManager::AudioManager(platform::AudioPlayer& player, engine::FrameClock& clock,
                           QList<QUrl> musics, QObject* parent)
    : QObject(parent)
    , m_player(player)
    , m_clock(clock)
    , m_musics(std::move(musics))
{
    setObjectName(QStringLiteral("AudioManager"));
    // Silent until the first fade-in brings the music up.
    m_player.SetVolume(0.0);
    connect(&m_player, &platform::AudioPlayer::stateChanged, this,
            &AudioManager::playerStateChanged);
}

void AudioManager::playerStateChanged()
{
    if (m_player.LoadState() != platform::AudioPlayer::State::OutputLost || m_reconnectPending)
        return;
    // Tries close together mean the output is still gone: wait longer each time.
    const double now = m_clock.Now();
    m_reconnectSeconds = now - m_lastReconnect > LongestReconnectSeconds + m_reconnectSeconds
                             ? FirstReconnectSeconds
                             : std::min(2.0 * m_reconnectSeconds, LongestReconnectSeconds);
    qCDebug(lcMusic).noquote() << "[!] The sound output is gone: trying again in"
                               << m_reconnectSeconds << "s";
    m_reconnectPending = true;
    m_clock.Delay(this, m_reconnectSeconds, [this] { reconnect(); });
}

void AudioManager::reconnect()
{
    m_reconnectPending = false;
    if (m_player.LoadState() != platform::AudioPlayer::State::OutputLost)
        return;
    m_lastReconnect = m_clock.Now();
    // The same clip again, on a new connection to the sound server; the volume stays.
    const QUrl source = m_player.Source();
    m_player.SetSource({});
    m_player.SetSource(source);
    if (playMusic || m_volume > 0.0)
        m_player.Play();
}

void AudioManager::CheckAndPlay(const core::Music& music)
{
    playMusic = music.Play;
    musicId = music.MusicIndex;
    musicPath = music.CustomMusicLocation;
    InitAudio();
}

void AudioManager::InitAudio()
{
    if (!playMusic)
        return;
    chooseSource(musicId, musicPath);
    m_tasks.Start(IncreaseVolumeSmooth());
}

void AudioManager::Play(int id, bool play, const QString& path)
{
    m_tasks.StopAll();
    if (play)
        m_tasks.Start(SmoothTransitionMusics(id, path));
    else
        m_tasks.Start(DecreaseVolumeSmooth());
}

void AudioManager::CheckPlayable(const QString& path, QObject* context,
                                 std::function<void(bool)> done)
{
    if (path.isEmpty() || !QFileInfo(path).isFile()) {
        done(false);
        return;
    }
    m_player.Probe(QUrl::fromLocalFile(path), context, std::move(done));
}

void AudioManager::chooseSource(int id, const QString& path)
{
    if (path.isEmpty() || id > 0)
        PlayMusic(id);
    else
        m_tasks.Start(PlayMusicPath(path));
}

void AudioManager::PlayMusic(int id)
{
    if (m_musics.isEmpty())
        return;
    // 0 or less without a file names no music, and a number past the tracks names one that
    // is not there (any more): both play the first track.
    if (id > m_musics.size())
        qCDebug(lcMusic) << "[!] There is no track" << id << "- playing track 1";
    if (id < 1 || id > m_musics.size())
        id = 1;
    m_player.Stop();
    m_player.SetSource(m_musics[id - 1]);
    m_player.Play();
    setPlayingMusicId(id);
}

engine::Task AudioManager::SmoothTransitionMusics(int id, QString path)
{
    if (volume() > 0.0) {
        engine::Task fadeOut = DecreaseVolumeSmooth();
        co_await fadeOut;
    }
    chooseSource(id, path);
    engine::Task fadeIn = IncreaseVolumeSmooth();
    co_await fadeIn;
    co_await m_clock.WaitEndOfFrame();
}

engine::Task AudioManager::PlayMusicPath(QString path)
{
    m_player.Stop();
    m_player.SetSource({});
    if (!QFileInfo(path).isFile()) {
        fallBackFrom(path, "is missing");
        co_return;
    }
    // A local file's address, with any "#", "?" or "%" in its name kept as part of the name.
    m_player.SetSource(QUrl::fromLocalFile(path));
    if (m_player.LoadState() == platform::AudioPlayer::State::Loading) {
        co_await m_clock.WaitUntil(
            [this] { return m_player.LoadState() != platform::AudioPlayer::State::Loading; });
    }
    // A file that loaded but found no output plays once the output is back.
    const platform::AudioPlayer::State loaded = m_player.LoadState();
    if (loaded != platform::AudioPlayer::State::Ready &&
        loaded != platform::AudioPlayer::State::OutputLost) {
        fallBackFrom(path, "cannot be played");
        co_return;
    }
    if (m_player.IsPlaying())
        m_player.Stop();
    m_player.Play();
    m_unavailablePath.clear();
    setPlayingMusicId(0);
}

void AudioManager::fallBackFrom(const QString& path, const char* why)
{
    qCDebug(lcMusic).noquote() << "[!] The music file" << path << why << "- playing track 1";
    m_unavailablePath = path;
    PlayMusic(1);
    Q_EMIT customMusicUnavailable(path);
}

engine::Task AudioManager::IncreaseVolumeSmooth()
{
    double v = 0.0;
    while (true) {
        v += m_clock.DeltaTime() / speed;
        setVolume(std::min(v, MaxVolume));
        co_await m_clock.WaitNextFrame();
        if (v >= MaxVolume) {
            setVolume(MaxVolume);
            co_return;
        }
    }
}

engine::Task AudioManager::DecreaseVolumeSmooth()
{
    // From where the volume is: a fade-in cut short goes down from its height, not from
    // the top.
    double v = volume();
    while (true) {
        v -= m_clock.DeltaTime() / speed;
        setVolume(std::max(v, 0.0));
        co_await m_clock.WaitNextFrame();
        if (v <= 0.0) {
            setVolume(0.0);
            co_return;
        }
    }
}

void AudioManager::setVolume(double v)
{
    if (v == m_volume)
        return;
    m_volume = v;
    m_player.SetVolume(v * m_duckGain);
    Q_EMIT volumeChanged();
}

void AudioManager::SetDuckGain(double gain)
{
    m_clock.Tweens().StopAll(&m_duckFade);
    if (gain == m_duckGain)
        return;
    // From where a duck's fade stands, so a quick stop and start does not jump.
    m_clock.Tweens()
        .Value(&m_duckFade, m_duckGain, gain, DuckFadeSeconds)
        .SetEase(u"easeOutQuad")
        .OnUpdateValue([this](double value) { applyDuckGain(value); })
        .OnComplete([this, gain] { applyDuckGain(gain); });
}

void AudioManager::applyDuckGain(double gain)
{
    // On top of whatever fade runs: the next frame of a fade keeps the gain too.
    m_duckGain = gain;
    m_player.SetVolume(m_volume * m_duckGain);
}

void AudioManager::setPlayingMusicId(int id)
{
    if (id == m_playingMusicId)
        return;
    m_playingMusicId = id;
    Q_EMIT playingMusicIdChanged();
}

} // namespace settings
