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
    // Per step, the exact value.
    Tween& OnUpdateValue(std::function<void(double)> callback);
    Tween& OnComplete(std::function<void()> callback);

    QObject* Target() const { return m_target; }
    bool Started() const { return m_started; }

private:
    friend class TweenSystem;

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
    std::function<void()> m_begin; // fixes from/to of relative tweens when the tween starts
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
    // Moves, scales and turns work on a numeric property of the target ("x", "scale", ...):
    // relative ones take the property's value when the tween starts, after any delay.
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

    FrameClock& m_clock;
    std::list<Tween> m_tweens;
};

} // namespace engine
