#pragma once

#include "platform/AudioPlayer.h"

#include <QAudioDevice>
#include <QAudioOutput>
#include <QMediaDevices>
#include <QMediaPlayer>

namespace platform {

// The background player on Qt Multimedia. Every clip loops: background music that stops
// after its last bar leaves the app in silence. Without an audio device the player says
// so once and plays on to nothing, so the rest of the app never notices.
class QtAudioPlayer : public AudioPlayer {
    Q_OBJECT

public:
    explicit QtAudioPlayer(QObject* parent = nullptr);

    void SetSource(const QUrl& source) override;
    QUrl Source() const override { return m_player.source(); }
    State LoadState() const override { return m_state; }
    void Play() override;
    void Stop() override { m_player.stop(); }
    bool IsPlaying() const override;
    void SetVolume(double volume) override { m_output.setVolume(float(volume)); }
    double Volume() const override { return m_output.volume(); }
    bool HasOutputDevice() const override { return !m_devices.audioOutputs().isEmpty(); }
    void Probe(const QUrl& source, QObject* context, std::function<void(bool)> done) override;

    // The longest a probe waits for the file to open.
    static constexpr int ProbeTimeoutMs = 5000;

private:
    void mediaStatusChanged(QMediaPlayer::MediaStatus status);
    void setState(State state);
    void outputsChanged();

    QMediaPlayer m_player;
    QAudioOutput m_output;
    QMediaDevices m_devices;
    State m_state = State::Empty;
    bool m_toldNoDevice = false;
};

} // namespace platform
