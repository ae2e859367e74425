/*
 * Steps numeric tweens once per frame and reports their values through callbacks. The chained
 * calls fill in a Tween that add has already put in the list; Step starts it after its delay,
 * eases the value, applies it and calls back. Relative tweens of one property don't write it
 * separately: each holds a share in a common Channel, and the property gets the channel's base
 * plus the sum of the shares. Callbacks may change the list while it is being walked, so stopping
 * only marks a tween and Step does the erasing.
 */
#include "Tween.h"

#include "Easing.h"
#include "FrameClock.h"

#include <QVariant>

#include <algorithm>
#include <cmath>
#include <utility>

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
    // List nodes don't move, so the returned reference stays good for the chained calls even when
    // other tweens are added.
    Tween& tween = m_tweens.emplace_back();
    tween.m_target = target;
    // Tells a tween that never had a target, which runs to its end, from one whose target has
    // died, which Step drops.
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
    // For a relative tween 0 to amount is the share itself; for an absolute one the 0 only holds
    // the place until begin reads the property.
    Tween& tween = add(target, 0.0, amount, duration);
    // Only the pointer is kept, so the name must outlive the tween, as a string literal does.
    tween.m_property = name;
    tween.m_relative = relative;
    return tween;
}

void TweenSystem::begin(Tween& tween)
{
    QObject* object = tween.m_target;
    if (!tween.m_property || !object)
        return;
    const double current = object->property(tween.m_property).toDouble();
    if (!tween.m_relative) {
        tween.m_from = current;
        return;
    }
    auto channel = std::find_if(m_channels.begin(), m_channels.end(), [&](const auto& c) {
        return c.target == object && qstrcmp(c.property, tween.m_property) == 0;
    });
    // The first relative tween on a property takes its current value as the base; later ones join
    // that channel after catching up with any outside change.
    if (channel == m_channels.end()) {
        channel = m_channels.insert(m_channels.end(), Tween::Channel{object, tween.m_property});
        channel->base = current;
        channel->written = current;
    } else {
        follow(*channel);
    }
    ++channel->users;
    tween.m_channel = &*channel;
    tween.m_share = 0.0;
}

double TweenSystem::shares(const Tween::Channel& channel) const
{
    double sum = 0.0;
    for (const Tween& tween : m_tweens) {
        if (tween.m_channel == &channel)
            sum += tween.m_share;
    }
    return sum;
}

void TweenSystem::follow(Tween::Channel& channel)
{
    if (!channel.target)
        return;
    // Set from outside while moves ran: they go on from the new value.
    const double current = channel.target->property(channel.property).toDouble();
    if (current != channel.written) {
        // With base 10 and shares of 4 the property was written as 14. If it now reads 50, the
        // base becomes 46, and a share growing to 5 gives 51.
        channel.base = current - shares(channel);
        channel.written = current;
    }
}

void TweenSystem::write(Tween::Channel& channel)
{
    if (!channel.target)
        return;
    channel.target->setProperty(channel.property, channel.base + shares(channel));
    // Read back, not assumed: a setter may round or clamp, and follow would take the difference
    // for a change from outside.
    channel.written = channel.target->property(channel.property).toDouble();
}

void TweenSystem::apply(Tween& tween, double value)
{
    if (!tween.m_property || !tween.m_target)
        return;
    if (!tween.m_channel) {
        tween.m_target->setProperty(tween.m_property, value);
        return;
    }
    follow(*tween.m_channel);
    tween.m_share = value;
    write(*tween.m_channel);
}

void TweenSystem::release(Tween& tween)
{
    // Clearing the pointer first makes a second release harmless, as happens when Step meets a
    // tween StopAll has already released.
    Tween::Channel* channel = std::exchange(tween.m_channel, nullptr);
    if (!channel)
        return;
    // The share moves into the resting value: once the last tween is done the property
    // holds the start plus every delta, summed without the eases' rounding.
    channel->base += tween.m_share;
    tween.m_share = 0.0;
    if (--channel->users > 0)
        return;
    // Skipped if the property no longer reads as last written, so a value set from outside is left
    // alone.
    if (channel->target &&
        channel->target->property(channel->property).toDouble() == channel->written)
        write(*channel);
    m_channels.remove_if([channel](const Tween::Channel& c) { return &c == channel; });
}

Tween& TweenSystem::MoveBy(QObject* target, const char* property, double delta, double duration)
{
    return this->property(target, property, delta, duration, true);
}

Tween& TweenSystem::ScaleTo(QObject* target, const char* property, double to, double duration)
{
    return this->property(target, property, to, duration, false);
}

Tween& TweenSystem::RotateBy(QObject* target, const char* property, double delta, double duration)
{
    return this->property(target, property, delta, duration, true);
}

void TweenSystem::StopAll(QObject* target)
{
    for (Tween& tween : m_tweens) {
        if (tween.m_target == target && !tween.m_cancelled) {
            // Marked, not erased: this may be called from a callback inside Step, whose iterator
            // and reference must stay valid.
            tween.m_cancelled = true;
            release(tween);
        }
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
            release(tween);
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
            begin(tween);
        }
        // The slack makes 0.4999999999 of 0.5 s count as finished. A duration of 0 goes straight
        // to 1.0, so it is never divided by, and max drops the tiny negative time let through
        // above.
        const double progress =
            running + 1e-9 < tween.m_duration ? std::max(0.0, running / tween.m_duration) : 1.0;
        const double value = progress >= 1.0
                                 ? tween.m_to
                                 : tween.m_from + (tween.m_to - tween.m_from) *
                                                      tween.m_easing.valueForProgress(progress);
        apply(tween, value);
        // Property tweens report the property, not their share: a move by 20 from 100 reports 110
        // halfway when linear, not 10.
        const double reported = tween.m_property && tween.m_target
                                    ? tween.m_target->property(tween.m_property).toDouble()
                                    : value;
        // Before the callbacks, so a property whose last move ends here already rests when they
        // read it.
        if (progress >= 1.0)
            release(tween);
        if (tween.m_onUpdateValue)
            tween.m_onUpdateValue(reported);
        // The callback just before may have stopped this tween, so the mark is looked at again
        // here and before completion.
        if (tween.m_onUpdate && !tween.m_cancelled)
            tween.m_onUpdate(int(std::lround(reported)));
        if (progress >= 1.0 && !tween.m_cancelled) {
            tween.m_cancelled = true; // done: removed on the next pass
            if (tween.m_onComplete)
                tween.m_onComplete();
        }
        ++it;
    }
    // No iterator is in use any more. Each marked tween has given up its channel by now, either in
    // StopAll or on finishing.
    std::erase_if(m_tweens, [](const Tween& tween) { return tween.m_cancelled; });
}

} // namespace engine
