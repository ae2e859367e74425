#pragma once

#include "platform/AudioPlayer.h"

#include <QAudioDevice>
#include <QAudioOutput>
#include <QMediaDevices>
#include <QMediaPlayer>

#include <memory>

namespace platform {

// The background player on Qt Multimedia. Every clip loops: background music that stops
// after its last bar leaves the app in silence. Without an audio device the player says
// so once and plays on to nothing, so the rest of the app never notices.
//
// Setting up Qt Multimedia (its backend, the sound server, a pipeline) takes tens of
// milliseconds, so it waits until a clip is given or Prepare() is called: the window does
// not wait for it at start-up.
class QtAudioPlayer : public AudioPlayer {
    Q_OBJECT

public:
    explicit QtAudioPlayer(QObject* parent = nullptr);
    ~QtAudioPlayer() override;

    // Sets Qt Multimedia up now, at a moment when the wait does not show.
    void Prepare();
    bool Prepared() const { return m_backend != nullptr; }

    void SetSource(const QUrl& source) override;
    QUrl Source() const override { return m_source; }
    State LoadState() const override { return m_state; }
    void Play() override;
    void Stop() override;
    bool IsPlaying() const override;
    void SetVolume(double volume) override;
    double Volume() const override { return m_volume; }
    bool HasOutputDevice() const override;
    void Probe(const QUrl& source, QObject* context, std::function<void(bool)> done) override;

    // The longest a probe waits for the file to open.
    static constexpr int ProbeTimeoutMs = 5000;

private:
    struct Backend {
        QMediaPlayer player;
        QAudioOutput output;
        QMediaDevices devices;
    };

    Backend& backend();
    void mediaStatusChanged(QMediaPlayer::MediaStatus status);
    void setState(State state);
    void outputsChanged();

    std::unique_ptr<Backend> m_backend;
    QUrl m_source;
    // The last clip that loaded: set again after its output was lost, it is not a bad file.
    QUrl m_playableSource;
    double m_volume = 0.0;
    State m_state = State::Empty;
    bool m_toldNoDevice = false;
};

} // namespace platform
