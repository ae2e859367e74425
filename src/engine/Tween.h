#pragma once

#include <QEasingCurve>
#include <QPointer>

#include <functional>
#include <list>

namespace engine {

class FrameClock;

// One running animation of a value. Built by TweenSystem and set up with the chained calls
// right after; lasts 1 s unless told otherwise.
class Tween {
public:
    Tween& SetDelay(double seconds);
    Tween& SetDuration(double seconds);
    Tween& SetEase(QStringView easingName);
    // Per step, the value rounded to an integer (the layouts' 0..100 fades).
    Tween& OnUpdate(std::function<void(int)> callback);
    // Per step, the exact value (of the property, for moves, scales and turns).
    Tween& OnUpdateValue(std::function<void(double)> callback);
    Tween& OnComplete(std::function<void()> callback);

    QObject* Target() const { return m_target; }
    bool Started() const { return m_started; }

private:
    friend class TweenSystem;
    // One property under relative tweens: its value is `base` plus every running share.
    struct Channel {
        QPointer<QObject> target;
        const char* property = nullptr;
        double base = 0.0;    // where the property rests once the running tweens are done
        double written = 0.0; // what was last written, to notice a value set from outside
        int users = 0;
    };

    QPointer<QObject> m_target;
    bool m_hasTarget = false;
    double m_delay = 0.0;
    double m_duration = 1.0;
    double m_elapsed = 0.0;
    double m_from = 0.0;
    double m_to = 0.0;
    bool m_started = false;
    bool m_cancelled = false;
    quint64 m_createdFrame = 0;
    QEasingCurve m_easing{QEasingCurve::Linear};
    // Property tweens: the property's name; relative ones add their share to a channel.
    const char* m_property = nullptr;
    bool m_relative = false;
    Channel* m_channel = nullptr;
    double m_share = 0.0; // how far this relative tween has moved its property so far
    std::function<void(int)> m_onUpdate;
    std::function<void(double)> m_onUpdateValue;
    std::function<void()> m_onComplete;
};

// All running tweens of one frame clock, stepped once per frame.
class TweenSystem {
public:
    explicit TweenSystem(FrameClock& clock) : m_clock(clock) {}

    // From `from` to `to`; `target` owns it (stopped with StopAll(target) or when it dies).
    Tween& Value(QObject* target, double from, double to, double duration = 1.0);
    // Moves, scales and turns work on a numeric property of the target ("x", "scale", ...).
    // Scales go from the property's value when the tween starts (after any delay) to their
    // end. Moves and turns are relative: each adds its own delta to where the property
    // stands, so moves of one property that overlap add up exactly, and a value set from
    // outside meanwhile is kept and moved on from.
    Tween& MoveBy(QObject* target, const char* property, double delta, double duration = 1.0);
    Tween& ScaleTo(QObject* target, const char* property, double to, double duration = 1.0);
    Tween& RotateBy(QObject* target, const char* property, double delta, double duration = 1.0);

    void StopAll(QObject* target);
    bool IsTweening(const QObject* target) const;
    bool Empty() const { return m_tweens.empty(); }

    void Step(double dt, quint64 frame);

private:
    Tween& add(QObject* target, double from, double to, double duration);
    Tween& property(QObject* target, const char* name, double amount, double duration,
                    bool relative);
    void begin(Tween& tween);
    void apply(Tween& tween, double value);
    // A relative tween that ends or stops leaves its share in the property's resting value.
    void release(Tween& tween);
    double shares(const Tween::Channel& channel) const;
    void follow(Tween::Channel& channel);
    void write(Tween::Channel& channel);

    FrameClock& m_clock;
    std::list<Tween> m_tweens;
    std::list<Tween::Channel> m_channels;
};

} // namespace engine
