#include "QtAudioPlayer.h"

#include <QLoggingCategory>
#include <QPointer>
#include <QTimer>

#include <memory>

Q_LOGGING_CATEGORY(lcAudio, "tovi.audio")

namespace platform {

QtAudioPlayer::QtAudioPlayer(QObject* parent) : AudioPlayer(parent)
{
    m_output.setVolume(0.0f);
    m_player.setAudioOutput(&m_output);
    m_player.setLoops(QMediaPlayer::Infinite);
    connect(&m_player, &QMediaPlayer::mediaStatusChanged, this, &QtAudioPlayer::mediaStatusChanged);
    connect(&m_player, &QMediaPlayer::errorOccurred, this,
            [this](QMediaPlayer::Error, const QString& text) {
                qCDebug(lcAudio).noquote() << "[!] Music player:" << text;
                setState(State::Failed);
            });
    connect(&m_devices, &QMediaDevices::audioOutputsChanged, this, &QtAudioPlayer::outputsChanged);
    outputsChanged();
}

void QtAudioPlayer::outputsChanged()
{
    // A device plugged in later is used from then on.
    m_output.setDevice(QMediaDevices::defaultAudioOutput());
    if (HasOutputDevice()) {
        m_toldNoDevice = false;
    } else if (!m_toldNoDevice) {
        m_toldNoDevice = true;
        qCDebug(lcAudio).noquote() << "[!] No audio output device: the music plays to nothing";
    }
}

void QtAudioPlayer::SetSource(const QUrl& source)
{
    m_player.stop();
    m_player.setSource(source);
    setState(source.isEmpty() ? State::Empty : State::Loading);
    // Some backends have the status at once, without a change to report.
    mediaStatusChanged(m_player.mediaStatus());
}

void QtAudioPlayer::Play()
{
    if (m_state != State::Failed)
        m_player.play();
}

bool QtAudioPlayer::IsPlaying() const
{
    return m_player.playbackState() == QMediaPlayer::PlayingState;
}

void QtAudioPlayer::mediaStatusChanged(QMediaPlayer::MediaStatus status)
{
    switch (status) {
    case QMediaPlayer::NoMedia:
        setState(m_player.source().isEmpty() ? State::Empty : m_state);
        break;
    case QMediaPlayer::LoadingMedia:
        if (m_state != State::Failed)
            setState(State::Loading);
        break;
    case QMediaPlayer::LoadedMedia:
    case QMediaPlayer::BufferingMedia:
    case QMediaPlayer::BufferedMedia:
    case QMediaPlayer::StalledMedia:
    case QMediaPlayer::EndOfMedia:
        if (m_state != State::Failed)
            setState(State::Ready);
        break;
    case QMediaPlayer::InvalidMedia:
        setState(State::Failed);
        break;
    }
}

void QtAudioPlayer::setState(State state)
{
    if (state == m_state)
        return;
    m_state = state;
    Q_EMIT stateChanged();
}

void QtAudioPlayer::Probe(const QUrl& source, QObject* context, std::function<void(bool)> done)
{
    // A second, silent player opens the file, so the music that plays is left alone.
    auto* probe = new QMediaPlayer(this);
    auto answered = std::make_shared<bool>(false);
    QPointer<QObject> guard(context);
    auto answer = [probe, answered, guard, done = std::move(done)](bool playable) {
        if (*answered)
            return;
        *answered = true;
        probe->deleteLater();
        if (guard)
            done(playable);
    };
    connect(probe, &QMediaPlayer::mediaStatusChanged, probe,
            [answer](QMediaPlayer::MediaStatus status) {
                if (status == QMediaPlayer::LoadedMedia || status == QMediaPlayer::BufferedMedia)
                    answer(true);
                else if (status == QMediaPlayer::InvalidMedia)
                    answer(false);
            });
    connect(probe, &QMediaPlayer::errorOccurred, probe, [answer] { answer(false); });
    QTimer::singleShot(ProbeTimeoutMs, probe, [answer] { answer(false); });
    probe->setSource(source);
}

} // namespace platform
