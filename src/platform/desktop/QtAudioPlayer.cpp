#include "QtAudioPlayer.h"

#include <QLoggingCategory>
#include <QPointer>
#include <QTimer>

#include <memory>

Q_LOGGING_CATEGORY(lcAudio, "tovi.audio")

namespace platform {

QtAudioPlayer::QtAudioPlayer(QObject* parent) : AudioPlayer(parent)
{
}

QtAudioPlayer::~QtAudioPlayer() = default;

void QtAudioPlayer::Prepare()
{
    backend();
}

QtAudioPlayer::Backend& QtAudioPlayer::backend()
{
    if (m_backend)
        return *m_backend;
    m_backend = std::make_unique<Backend>();
    QMediaPlayer& player = m_backend->player;
    m_backend->output.setVolume(float(m_volume));
    player.setAudioOutput(&m_backend->output);
    player.setLoops(QMediaPlayer::Infinite);
    connect(&player, &QMediaPlayer::mediaStatusChanged, this, &QtAudioPlayer::mediaStatusChanged);
    connect(&player, &QMediaPlayer::errorOccurred, this,
            [this](QMediaPlayer::Error, const QString& text) {
                qCDebug(lcAudio).noquote() << "[!] Music player:" << text;
                // A clip that has loaded its audio (now or earlier) is fine: what failed is
                // where it played to.
                const bool loaded = m_state == State::Ready || m_state == State::OutputLost ||
                                    m_backend->player.hasAudio() ||
                                    (!m_source.isEmpty() && m_source == m_playableSource);
                setState(loaded ? State::OutputLost : State::Failed);
            });
    connect(&m_backend->devices, &QMediaDevices::audioOutputsChanged, this,
            &QtAudioPlayer::outputsChanged);
    outputsChanged();
    return *m_backend;
}

void QtAudioPlayer::outputsChanged()
{
    // A device plugged in later is used from then on.
    m_backend->output.setDevice(QMediaDevices::defaultAudioOutput());
    if (HasOutputDevice()) {
        // Clearing the flag lets the message appear once more if the last device goes away again.
        m_toldNoDevice = false;
    } else if (!m_toldNoDevice) {
        m_toldNoDevice = true;
        qCDebug(lcAudio).noquote() << "[!] No audio output device: the music plays to nothing";
    }
}

bool QtAudioPlayer::HasOutputDevice() const
{
    return !QMediaDevices::audioOutputs().isEmpty();
}

void QtAudioPlayer::SetSource(const QUrl& source)
{
    m_source = source;
    // Clearing a source that was never loaded needs no player, so the set-up is still put off.
    if (source.isEmpty() && !m_backend) {
        setState(State::Empty);
        return;
    }
    QMediaPlayer& player = backend().player;
    player.stop();
    player.setSource(source);
    // Set directly because mediaStatusChanged does not leave Failed for Loading or Ready: without
    // this, one bad clip would block the next. The status read below then corrects the state if
    // the player has already finished or refused the file.
    setState(source.isEmpty() ? State::Empty : State::Loading);
    // Some backends have the status at once, without a change to report.
    mediaStatusChanged(player.mediaStatus());
}

void QtAudioPlayer::Play()
{
    if (m_state != State::Failed)
        backend().player.play();
}

void QtAudioPlayer::Stop()
{
    if (m_backend)
        m_backend->player.stop();
}

bool QtAudioPlayer::IsPlaying() const
{
    return m_backend && m_backend->player.playbackState() == QMediaPlayer::PlayingState;
}

void QtAudioPlayer::SetVolume(double volume)
{
    m_volume = volume;
    if (m_backend)
        m_backend->output.setVolume(float(volume));
}

void QtAudioPlayer::mediaStatusChanged(QMediaPlayer::MediaStatus status)
{
    switch (status) {
    case QMediaPlayer::NoMedia:
        setState(m_source.isEmpty() ? State::Empty : m_state);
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
        if (m_state != State::Failed && m_state != State::OutputLost)
            setState(State::Ready);
        break;
    case QMediaPlayer::InvalidMedia:
        // Without a sound server the pipeline cannot start even a good clip.
        setState(!m_source.isEmpty() && m_source == m_playableSource ? State::OutputLost
                                                                     : State::Failed);
        break;
    }
}

void QtAudioPlayer::setState(State state)
{
    if (state == State::Ready)
        m_playableSource = m_source;
    if (state == m_state)
        return;
    m_state = state;
    Q_EMIT stateChanged();
}

void QtAudioPlayer::Probe(const QUrl& source, QObject* context, std::function<void(bool)> done)
{
    // A second, silent player opens the file, so the music that plays is left alone.
    auto* probe = new QMediaPlayer(this);
    // The lambda is copied into two connections and a timer, so the flag is shared: the first
    // report answers and the others do nothing.
    auto answered = std::make_shared<bool>(false);
    QPointer<QObject> guard(context);
    auto answer = [probe, answered, guard, done = std::move(done)](bool playable) {
        if (*answered)
            return;
        *answered = true;
        // Deferred, because this can run inside one of the probe's own signals. Deleting the probe
        // also cancels the timer, which has it as context.
        probe->deleteLater();
        if (guard)
            done(playable);
    };
    // Without a sound server the pipeline fails at its output right after the file has
    // loaded, and the two reports can come in either order: a failure counts against the
    // file only when no audio was found in it.
    connect(probe, &QMediaPlayer::mediaStatusChanged, probe,
            [answer, probe](QMediaPlayer::MediaStatus status) {
                if (status == QMediaPlayer::LoadedMedia || status == QMediaPlayer::BufferedMedia)
                    answer(true);
                else if (status == QMediaPlayer::InvalidMedia)
                    answer(probe->hasAudio());
            });
    connect(probe, &QMediaPlayer::errorOccurred, probe,
            [answer, probe] { answer(probe->hasAudio()); });
    QTimer::singleShot(ProbeTimeoutMs, probe, [answer] { answer(false); });
    // Set last, so that a report made during this call already finds its handlers; `done` may
    // therefore run before Probe returns.
    probe->setSource(source);
}

} // namespace platform
