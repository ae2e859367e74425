#pragma once

#include "SharedState.h"

#include <QObject>

namespace settings {

// The background music player. For now it only records that the music was asked for: the
// player itself and its tracks come with the music settings.
class AudioManager : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool playRequested READ playRequested NOTIFY playRequestedChanged)

public:
    explicit AudioManager(QObject* parent = nullptr) : QObject(parent) {}

    // Starts the music the stored settings ask for.
    void CheckAndPlay(const core::Music& music)
    {
        const bool play = music.Play;
        if (play != m_playRequested) {
            m_playRequested = play;
            Q_EMIT playRequestedChanged();
        }
    }
    bool playRequested() const { return m_playRequested; }

Q_SIGNALS:
    void playRequestedChanged();

private:
    bool m_playRequested = false;
};

} // namespace settings
