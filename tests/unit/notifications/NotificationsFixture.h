/*
 * Builds a notification scheduler whose inputs a test sets by hand: the time, the frame clock, the
 * random seed, the quotes and the settings. Two helpers make local times and measure the gap
 * between them. A test changes nowValue to move the scheduler's time.
 */
#pragma once

#include "../TestSupport.h"
#include "DateTime.h"
#include "QuotesManager.h"
#include "engine/FrameClock.h"
#include "engine/Random.h"
#include "notifications/NotificationsManager.h"
#include "platform/doubles/PlatformDoubles.h"
#include "records/Notifications.h"

#include <QMetaType>
#include <QSignalSpy>

#include <memory>

Q_DECLARE_METATYPE(core::DateTime)

// 2026-12-23 is a Wednesday.
inline const QDate PlanningWednesday(2026, 12, 23);

inline core::DateTime At(QDate date, int hour, int minute, int second = 0, int ms = 0)
{
    return core::DateTime::FromDateAndTime(date, QTime(hour, minute, second, ms),
                                           core::DateTimeKind::Local);
}

// The result is signed: 10:00 to 10:01 gives 60000, the other way round -60000. The integer
// division drops any part of a millisecond.
inline qint64 MsBetween(core::DateTime a, core::DateTime b)
{
    return (b.Ticks() - a.Ticks()) / core::DateTime::TicksPerMillisecond;
}

// A scheduler on a hand-set clock and a seeded random source, with a recording service.
struct SchedulerFixture {
    explicit SchedulerFixture(core::DateTime now, int quoteCount = 50, bool withService = true)
        : nowValue(now)
    {
        QStringList quotes;
        for (int i = 0; i < quoteCount; ++i)
            quotes.append(QStringLiteral("Citatul %1").arg(i));
        cache.InitCacheList(quotes);
        // The time is asked for through a call, so a later change to nowValue is seen. The lambda
        // holds this, so the fixture must stay where it was built.
        manager = std::make_unique<notifications::NotificationsManager>(
            notifications::NotificationsManager::Services{.manager =
                                                              withService ? &service : nullptr,
                                                          .quotes = cache,
                                                          .settings = settings,
                                                          .clock = clock,
                                                          .random = random,
                                                          .now = [this] { return nowValue; }});
    }

    core::DateTime nowValue;
    engine::FrameClock clock;
    engine::Random random{20261223};
    core::QuotesManager cache;
    core::Notifications settings;
    platform::doubles::RecordingNotifications service;
    // Declared last, so that it is destroyed before the service it was given a pointer to.
    std::unique_ptr<notifications::NotificationsManager> manager;
};
