#pragma once

#include "Tween.h"

#include <QObject>
#include <QPointer>

#include <coroutine>
#include <functional>
#include <memory>
#include <vector>

namespace engine {

// The app's frame loop. Each frame runs, in order: per-frame updates, task steps, tweens,
// delayed calls, then the waits for the end of the frame. In the app a timer drives it
// (FrameDriver) while anything is pending; tests drive it by hand with Advance().
class FrameClock : public QObject {
    Q_OBJECT

public:
    explicit FrameClock(QObject* parent = nullptr);
    ~FrameClock() override;

    double Time() const { return m_time; }
    double DeltaTime() const { return m_delta; }
    quint64 Frame() const { return m_frame; }
    // The time at this moment, for what happens between frames (a press, a click): the time
    // the driver has slept since the last frame counts first, so an event after a long idle
    // stretch is not dated back to the frame before it. Inside a frame, Time().
    double Now();

    // Runs one frame that lasted `seconds`.
    void Advance(double seconds);
    // Time that passed without frames, as while the driver slept: delayed calls and waits
    // for seconds count it, but nothing that moves steps by it (the next frame is an
    // ordinary one), so a fade started on waking does not finish at once.
    void Skip(double seconds);
    // How Now() learns the time slept so far: `sleptSeconds` returns the seconds passed
    // without frames since it was last asked (0 while frames run). Set by the driver.
    void SetSleepClock(std::function<double()> sleptSeconds);
    // Frames of `step` seconds until `seconds` have passed.
    void AdvanceBy(double seconds, double step = 1.0 / 60.0);
    void NextFrame() { Advance(1.0 / 60.0); }

    // True while a frame would do anything: the driver may sleep when false.
    bool HasWork() const;
    // Seconds until the next delayed call is due when delayed calls are all that is
    // pending (nothing moves on screen meanwhile), else 0: the driver may sleep that long.
    double IdleSecondsUntilDue() const;

    // Runs `update` at the start of every frame while `owner` lives; returns an id.
    int AddUpdate(QObject* owner, std::function<void(double dt)> update);
    void RemoveUpdate(int id);
    // Runs `call` once, at the start of the next frame.
    void CallNextFrame(QObject* owner, std::function<void()> call);
    // Runs `call` once `seconds` have passed, unless `owner` is gone or cancelled it.
    void Delay(QObject* owner, double seconds, std::function<void()> call);
    void CancelDelays(QObject* owner);

    TweenSystem& Tweens() { return m_tweens; }

    // --- awaitables for Task coroutines --------------------------------------------
    struct Wait;
    class Awaiter {
    public:
        Awaiter(FrameClock& clock, std::shared_ptr<Wait> wait);
        Awaiter(Awaiter&&) noexcept = default;
        ~Awaiter();
        bool await_ready() const;
        void await_suspend(std::coroutine_handle<> handle);
        void await_resume() const {}

    private:
        FrameClock* m_clock;
        std::shared_ptr<Wait> m_wait;
    };

    Awaiter WaitNextFrame();
    Awaiter WaitEndOfFrame();
    Awaiter WaitSeconds(double seconds);
    // A condition whose lambda captures anything with a destructor (a shared_ptr, a string)
    // must be made before the co_await, not inside it: GCC 12 destroys the captures of a
    // lambda written inside a co_await expression twice.
    //     auto done = clock.WaitUntil([state] { return state->done; });
    //     co_await std::move(done);
    Awaiter WaitUntil(std::function<bool()> condition);
    // Resumes in the frame after `sender` emitted `signal` (any arguments are dropped).
    template <class Sender, class Signal>
    Awaiter WaitSignal(Sender* sender, Signal signal)
    {
        auto wait = makeWait(WaitKind::Signal);
        std::weak_ptr<Wait> weak = wait;
        auto connection = QObject::connect(
            sender, signal, this, [this, weak] { signalled(weak); }, Qt::SingleShotConnection);
        setConnection(*wait, connection);
        return Awaiter(*this, std::move(wait));
    }

Q_SIGNALS:
    // Something was scheduled: a sleeping driver should start ticking.
    void wakeRequested();
    // A signal that a task waits for has come: the driver may run the next frame now
    // rather than at its next tick, so that the task goes on without waiting up to a frame.
    void frameWanted();

private:
    enum class Phase { Idle, Updates, Tasks, Tweens, Delays, EndOfFrame };
    enum class WaitKind { NextFrame, EndOfFrame, Seconds, Condition, Signal };
    struct Update {
        int id;
        QPointer<QObject> owner;
        bool hasOwner;
        std::function<void(double)> run;
        bool once;
    };
    struct DelayedCall {
        QPointer<QObject> owner;
        bool hasOwner;
        double due;
        quint64 createdFrame;
        std::function<void()> call;
    };

    std::shared_ptr<Wait> makeWait(WaitKind kind);
    void setConnection(Wait& wait, QMetaObject::Connection connection);
    void enqueue(const std::shared_ptr<Wait>& wait, std::coroutine_handle<> handle);
    void signalled(const std::weak_ptr<Wait>& wait);
    void resumeReady(bool endOfFrame);
    void runUpdates(double dt);
    void runDelays();

    double m_time = 0.0;
    double m_delta = 0.0;
    quint64 m_frame = 0;
    Phase m_phase = Phase::Idle;
    int m_nextUpdateId = 1;
    std::vector<Update> m_updates;
    std::vector<DelayedCall> m_delays;
    std::vector<std::shared_ptr<Wait>> m_waits;
    std::function<double()> m_sleptSeconds;
    TweenSystem m_tweens{*this};
};

} // namespace engine
