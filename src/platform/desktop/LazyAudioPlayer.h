#pragma once

#include "platform/AudioPlayer.h"

#include <QLibrary>
#include <QPointer>

namespace platform {

// The app's background player: Qt Multimedia's (QtAudioPlayer), made from a module of its own
// the first time the music needs it. Qt Multimedia brings the sound server's client and its
// codecs along, and the dynamic loader would make every start load them before main() is
// reached; loaded from the module, they come once the app is ready (Prepare()) or when a clip
// is given, whichever is first. Until then the player is empty, stopped, at the volume it was
// given. A module that cannot be loaded is said once in the log; the player then goes through
// the motions in silence, as without an audio device.
class LazyAudioPlayer : public AudioPlayer {
    Q_OBJECT

public:
    // `modulePath` is the module's file; by default the one installed beside the app.
    explicit LazyAudioPlayer(QString modulePath = InstalledModule(), QObject* parent = nullptr);
    ~LazyAudioPlayer() override;

    // The module as installed: in `lib/tovi/modules/` beside the `bin/` of the executable (in
    // a build, `src/lib/tovi/modules/` beside its `src/app/`).
    static QString InstalledModule();

    // Loads the module and sets Qt Multimedia up now, at a moment when the wait does not show.
    void Prepare();
    // Whether the module's player is there (false before it is needed, or when it failed).
    bool Loaded() const { return m_player != nullptr; }

    void SetSource(const QUrl& source) override;
    QUrl Source() const override;
    State LoadState() const override;
    void Play() override;
    void Stop() override;
    bool IsPlaying() const override;
    void SetVolume(double volume) override;
    double Volume() const override;
    bool HasOutputDevice() const override;
    void Probe(const QUrl& source, QObject* context, std::function<void(bool)> done) override;

private:
    // The module's player, loaded on the first call; null when the module failed.
    AudioPlayer* player() const;

    QString m_modulePath;
    mutable QLibrary m_module;
    mutable AudioPlayer* m_player = nullptr;
    mutable bool m_tried = false;
    using Prepare_t = void (*)(AudioPlayer*);
    mutable Prepare_t m_prepare = nullptr;
    // What the player is, as far as anyone can tell, while there is none (or no module).
    QUrl m_source;
    double m_volume = 0.0;
    bool m_playing = false;
};

} // namespace platform
