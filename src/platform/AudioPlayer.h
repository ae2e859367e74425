#pragma once

#include <QObject>
#include <QUrl>

#include <functional>

namespace platform {

// The one background player of the app: a clip, a volume and play/stop. Loading a clip
// may take a while (a file of the user's); State() tells where it stands and
// stateChanged() is emitted on every change.
class AudioPlayer : public QObject {
    Q_OBJECT

public:
    enum class State {
        Empty,   // no clip
        Loading, // a clip is being opened
        Ready,   // the clip can play (it may still be streaming in)
        Failed,  // the clip cannot be played
        // The clip played, but its output went away (the sound server stopped): setting the
        // clip again once there is an output plays it again.
        OutputLost,
    };
    Q_ENUM(State)

    using QObject::QObject;

    // Sets the clip (an empty address clears it) and stops the playback.
    virtual void SetSource(const QUrl& source) = 0;
    virtual QUrl Source() const = 0;
    virtual State LoadState() const = 0;
    virtual void Play() = 0;
    virtual void Stop() = 0;
    virtual bool IsPlaying() const = 0;
    // 0 is silent, 1 full scale.
    virtual void SetVolume(double volume) = 0;
    virtual double Volume() const = 0;
    // Whether there is a device to play to; without one, the player goes through the motions
    // in silence.
    virtual bool HasOutputDevice() const = 0;

    // Finds out, without touching the playback, whether `source` can be played; `done` is
    // called once, on this thread, unless `context` is gone by then.
    virtual void Probe(const QUrl& source, QObject* context, std::function<void(bool)> done) = 0;

Q_SIGNALS:
    void stateChanged();
};

} // namespace platform
