#pragma once

#include "platform/Preferences.h"
#include "platform/ScreenAwake.h"
#include "platform/Toast.h"

#include <QHash>
#include <QStringList>

// Test doubles of the platform services: they keep what they are asked in memory.
namespace platform::doubles {

// A test can fill `values` directly to start from stored preferences, without raising `writes`.
class MemoryPreferences : public Preferences {
public:
    bool Has(const QString& key) const override { return values.contains(key); }
    QString GetString(const QString& key) const override { return values.value(key); }
    bool SetString(const QString& key, const QString& value) override
    {
        // Counts attempts, including those that `failWrites` turns down; a failed write leaves the
        // old value in place.
        ++writes;
        if (failWrites)
            return false;
        values.insert(key, value);
        return true;
    }

    QHash<QString, QString> values;
    int writes = 0;
    bool failWrites = false; // as a full disk would
};

class RecordingToast : public Toast {
public:
    void Show(const QString& text) override
    {
        shown.append(text);
        action = nullptr;
    }
    void ShowWithAction(const QString& text, const QString& actionText,
                        std::function<void()> act) override
    {
        shown.append(text);
        this->actionText = actionText;
        action = std::move(act);
    }
    // The user taps the last toast's action.
    void Act()
    {
        if (std::function<void()> act = std::exchange(action, nullptr))
            act();
    }
    QStringList shown;
    QString actionText;
    std::function<void()> action;
};

// Keeps just the last request: on, on, off leaves `keptOn` false, with no count of calls.
class RecordingScreenAwake : public ScreenAwake {
public:
    void KeepScreenOn(bool on) override { keptOn = on; }
    bool IsKeptOn() const override { return keptOn; }
    bool keptOn = false;
};

} // namespace platform::doubles

#include "platform/Clipboard.h"
#include "platform/Share.h"

namespace platform::doubles {

// Every copied text stays in the list, where a real clipboard would hold the last one.
class RecordingClipboard : public Clipboard {
public:
    void SetText(const QString& text) override { texts.append(text); }
    QStringList texts;
};

class RecordingShare : public Share {
public:
    void ShareText(const QString& text) override { shared.append(text); }
    QStringList shared;
};

} // namespace platform::doubles

#include "platform/GallerySaver.h"

namespace platform::doubles {

// Keeps the pictures; answers at once, or only when told to with Finish().
class RecordingGallerySaver : public GallerySaver {
public:
    struct Saved {
        QImage image;
        QString album;
        QString fileName;
    };
    void SaveImage(const QImage& image, const QString& album, const QString& fileName,
                   std::function<void(bool)> done) override
    {
        // Recorded before any answer, so a save that is made to fail is listed too.
        saved.append({image, album, fileName});
        // A second save before Finish() replaces the first one's callback, which then never runs.
        pending = std::move(done);
        if (answerAtOnce)
            Finish(succeed);
    }
    void Finish(bool ok)
    {
        // The callback is taken out before it runs, so it may start another save without losing
        // the new callback, and a second Finish() does nothing.
        if (auto done = std::exchange(pending, {}))
            done(ok);
    }

    QList<Saved> saved;
    bool answerAtOnce = true;
    bool succeed = true;
    std::function<void(bool)> pending;
};

} // namespace platform::doubles

#include "platform/AudioFilePicker.h"
#include "platform/AudioPlayer.h"
#include "platform/LinkOpener.h"

#include <QList>
#include <QUrl>

namespace platform::doubles {

// A player that plays nothing: it keeps what it is told, and loading a clip ends when the
// test says so (FinishLoading) unless `loadAtOnce`.
class FakeAudioPlayer : public AudioPlayer {
public:
    void SetSource(const QUrl& url) override
    {
        playing = false;
        source = url;
        sources.append(url);
        state = url.isEmpty() ? State::Empty : State::Loading;
        if (loadAtOnce && !url.isEmpty())
            state = unplayable.contains(url) ? State::Failed
                    : outputDown             ? State::OutputLost
                                             : State::Ready;
        Q_EMIT stateChanged();
    }
    QUrl Source() const override { return source; }
    State LoadState() const override { return state; }
    void Play() override
    {
        if (state != State::Failed && state != State::OutputLost)
            playing = true;
    }
    void Stop() override { playing = false; }
    bool IsPlaying() const override { return playing; }
    void SetVolume(double v) override { volume = v; }
    double Volume() const override { return volume; }
    bool HasOutputDevice() const override { return hasDevice; }
    void Probe(const QUrl& url, QObject*, std::function<void(bool)> done) override
    {
        probed.append(url);
        done(!unplayable.contains(url));
    }

    void FinishLoading(bool ok)
    {
        state = ok ? State::Ready : State::Failed;
        Q_EMIT stateChanged();
    }
    // The sound server stops (or comes back): a clip being played loses its output, and
    // clips set meanwhile fail at it.
    void SetOutputDown(bool down)
    {
        outputDown = down;
        if (down && !source.isEmpty() && state == State::Ready) {
            playing = false;
            state = State::OutputLost;
            Q_EMIT stateChanged();
        }
    }

    QUrl source;
    QList<QUrl> sources;
    QList<QUrl> probed;
    QList<QUrl> unplayable;
    State state = State::Empty;
    bool playing = false;
    bool loadAtOnce = true;
    bool hasDevice = true;
    bool outputDown = false;
    double volume = 0.0;
};

// Answers a pick with the path the test set up (empty: the user cancels), at once or when
// the test calls Finish().
class ScriptedAudioFilePicker : public AudioFilePicker {
public:
    // With `answerAtOnce` the callback runs before the caller receives the returned permission.
    // The permission is Granted in either case.
    Permission PickFile(const QStringList& p, std::function<void(const QString&)> done) override
    {
        patterns = p;
        ++opened;
        pending = std::move(done);
        if (answerAtOnce)
            Finish(nextPath);
        return Permission::Granted;
    }
    void Finish(const QString& path)
    {
        // Emptied before the call, so one pick is answered once and the callback may open the
        // next.
        if (auto done = std::exchange(pending, {}))
            done(path);
    }

    QString nextPath;
    QStringList patterns;
    bool answerAtOnce = true;
    int opened = 0;
    std::function<void(const QString&)> pending;
};

// Refuses by scheme alone: with the default list a `market` link can't be opened, while an https
// one can.
class RecordingLinkOpener : public LinkOpener {
public:
    bool CanOpen(const QUrl& url) const override
    {
        return !unhandledSchemes.contains(url.scheme());
    }
    bool OpenUrl(const QUrl& url) override
    {
        // Refused links are recorded as well, so `opened` lists the attempts.
        opened.append(url);
        return CanOpen(url);
    }
    QList<QUrl> opened;
    QStringList unhandledSchemes{QStringLiteral("market")};
};

} // namespace platform::doubles

#include "platform/Notifications.h"

namespace platform::doubles {

// Keeps the channels and the scheduled notifications as the phone's service would.
class RecordingNotifications : public Notifications {
public:
    void RegisterChannel(const NotificationChannel& channel) override
    {
        channels.removeIf([&](const NotificationChannel& c) { return c.Id == channel.Id; });
        channels.append(channel);
    }
    void CancelAllScheduled() override
    {
        scheduled.clear();
        ++cancels;
    }
    void ShowNow(const Notification& notification) override { shown.append(notification); }
    void Schedule(const Notification& notification) override { scheduled.append(notification); }
    std::optional<TappedNotification> OpenedFromNotification() const override { return openedFrom; }
    // What is held shows in `scheduled` at once; dropping it, or a commit that fails,
    // puts back what was scheduled before.
    void HoldChanges() override
    {
        if (!holding)
            beforeHold = scheduled;
        holding = true;
    }
    bool CommitChanges() override
    {
        ++commits;
        if (failCommits && holding)
            scheduled = beforeHold;
        holding = false;
        return !failCommits;
    }
    void DropChanges() override
    {
        if (holding)
            scheduled = beforeHold;
        holding = false;
    }
    void Tap(const QString& channel, const QString& text)
    {
        Q_EMIT notificationTapped({channel, text});
    }

    QList<NotificationChannel> channels;
    QList<Notification> scheduled;
    QList<Notification> shown;
    int cancels = 0;
    int commits = 0;
    bool holding = false;
    // The store behind the service is full: nothing held can be handed over.
    bool failCommits = false;
    std::optional<TappedNotification> openedFrom;

private:
    QList<Notification> beforeHold;
};

} // namespace platform::doubles

#include "platform/MusicDuck.h"
#include "platform/Speech.h"

namespace platform::doubles {

// Records what it was asked to say; a text counts as spoken once the test calls Finish().
class RecordingSpeech : public Speech {
public:
    bool HasVoice() const override { return hasVoice; }
    void Say(const QString& text, std::function<void()> done) override
    {
        said.append(text);
        // A new text replaces the waiting callback without calling it.
        pending = std::move(done);
    }
    void Stop() override
    {
        ++stops;
        // The callback is dropped, not called, so Finish() after Stop() does nothing.
        pending = {};
    }
    void Finish()
    {
        // Cleared first, so that the callback can call Say() for the next text.
        if (auto done = std::exchange(pending, {}))
            done();
    }
    // Notifies on every call, even when the value stays the same.
    void SetHasVoice(bool has)
    {
        hasVoice = has;
        if (voiceChanged)
            voiceChanged();
    }

    bool hasVoice = true;
    QStringList said;
    int stops = 0;
    std::function<void()> pending;
};

// Keeps each gain in order, so a test can check a whole fade as well as its end.
class RecordingMusicDuck : public MusicDuck {
public:
    void SetDuckGain(double g) override { gains.append(g); }
    // Full gain until the first call, as nothing has been ducked yet.
    double gain() const { return gains.isEmpty() ? 1.0 : gains.last(); }
    QList<double> gains;
};

} // namespace platform::doubles

#include "platform/WebClient.h"

namespace platform::doubles {

// No server to reach: every request ends at once as a connection error.
class UnreachableWeb : public WebClient {
public:
    // Both kinds of request go through fail(), so `asked` holds their URLs in one common order.
    std::unique_ptr<WebReply> Get(const QUrl& url, qint64) override { return fail(url); }
    std::unique_ptr<WebReply> PostForm(const QUrl& url, const QByteArray&) override
    {
        return fail(url);
    }
    QList<QUrl> asked;

private:
    class FailedReply : public WebReply {
    public:
        // Finished in its constructor, so the caller receives a reply that is already complete.
        FailedReply() { Finish({true, QStringLiteral("No server in this run"), 0, {}, {}}); }
    };
    std::unique_ptr<WebReply> fail(const QUrl& url)
    {
        asked.append(url);
        return std::make_unique<FailedReply>();
    }
};

// Starts offline; a test sets `connected` itself, and no change is announced from here.
class SwitchableConnectivity : public Connectivity {
public:
    bool IsConnected() const override { return connected; }
    bool connected = false;
};

} // namespace platform::doubles
