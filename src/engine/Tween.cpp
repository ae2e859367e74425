#include "Tween.h"

#include "Easing.h"
#include "FrameClock.h"

#include <QVariant>

#include <cmath>

namespace engine {

Tween& Tween::SetDelay(double seconds)
{
    m_delay = seconds;
    return *this;
}

Tween& Tween::SetDuration(double seconds)
{
    m_duration = seconds;
    return *this;
}

Tween& Tween::SetEase(QStringView easingName)
{
    m_easing = EasingByName(easingName);
    return *this;
}

Tween& Tween::OnUpdate(std::function<void(int)> callback)
{
    m_onUpdate = std::move(callback);
    return *this;
}

Tween& Tween::OnUpdateValue(std::function<void(double)> callback)
{
    m_onUpdateValue = std::move(callback);
    return *this;
}

Tween& Tween::OnComplete(std::function<void()> callback)
{
    m_onComplete = std::move(callback);
    return *this;
}

Tween& TweenSystem::add(QObject* target, double from, double to, double duration)
{
    Tween& tween = m_tweens.emplace_back();
    tween.m_target = target;
    tween.m_hasTarget = target != nullptr;
    tween.m_from = from;
    tween.m_to = to;
    tween.m_duration = duration;
    tween.m_createdFrame = m_clock.Frame();
    Q_EMIT m_clock.wakeRequested();
    return tween;
}

Tween& TweenSystem::Value(QObject* target, double from, double to, double duration)
{
    return add(target, from, to, duration);
}

Tween& TweenSystem::property(QObject* target, const char* name, double amount, double duration,
                             bool relative)
{
    Tween& tween = add(target, 0.0, 0.0, duration);
    Tween* self = &tween;
    QPointer<QObject> object = target;
    tween.m_begin = [self, object, name, amount, relative] {
        const double current = object ? object->property(name).toDouble() : 0.0;
        self->m_from = current;
        self->m_to = relative ? current + amount : amount;
    };
    tween.m_onUpdateValue = [object, name](double value) {
        if (object)
            object->setProperty(name, value);
    };
    return tween;
}

Tween& TweenSystem::MoveBy(QObject* target, const char* property, double delta, double duration)
{
    return this->property(target, property, delta, duration, true);
}

Tween& TweenSystem::ScaleTo(QObject* target, const char* property, double to, double duration)
{
    return this->property(target, property, to, duration, false);
}

Tween& TweenSystem::RotateBy(QObject* target, const char* property, double delta,
                             double duration)
{
    return this->property(target, property, delta, duration, true);
}

void TweenSystem::StopAll(QObject* target)
{
    for (Tween& tween : m_tweens) {
        if (tween.m_target == target)
            tween.m_cancelled = true;
    }
}

bool TweenSystem::IsTweening(const QObject* target) const
{
    return std::any_of(m_tweens.begin(), m_tweens.end(), [target](const Tween& tween) {
        return !tween.m_cancelled && tween.m_target == target;
    });
}

void TweenSystem::Step(double dt, quint64 frame)
{
    // Callbacks may start new tweens (appended, first stepped next frame) or stop others.
    for (auto it = m_tweens.begin(); it != m_tweens.end();) {
        Tween& tween = *it;
        if (tween.m_cancelled || (tween.m_hasTarget && !tween.m_target)) {
            it = m_tweens.erase(it);
            continue;
        }
        if (tween.m_createdFrame >= frame) {
            ++it;
            continue;
        }
        tween.m_elapsed += dt;
        // With the clock's slack: 30 frames of 1/60 s fall a hair short of 0.5 s, and a tween
        // must start and end in the frame a delayed call of the same length runs in.
        const double running = tween.m_elapsed - tween.m_delay;
        if (running < -1e-9) {
            ++it;
            continue;
        }
        if (!tween.m_started) {
            tween.m_started = true;
            if (tween.m_begin)
                tween.m_begin();
        }
        const double progress = running + 1e-9 < tween.m_duration
                                    ? std::max(0.0, running / tween.m_duration)
                                    : 1.0;
        const double value = progress >= 1.0
                                 ? tween.m_to
                                 : tween.m_from + (tween.m_to - tween.m_from) *
                                                      tween.m_easing.valueForProgress(progress);
        if (tween.m_onUpdateValue)
            tween.m_onUpdateValue(value);
        if (tween.m_onUpdate && !tween.m_cancelled)
            tween.m_onUpdate(int(std::lround(value)));
        if (progress >= 1.0 && !tween.m_cancelled) {
            tween.m_cancelled = true; // done: removed on the next pass
            if (tween.m_onComplete)
                tween.m_onComplete();
        }
        ++it;
    }
    std::erase_if(m_tweens, [](const Tween& tween) { return tween.m_cancelled; });
}

} // namespace engine
