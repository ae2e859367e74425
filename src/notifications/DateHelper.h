#pragma once

#include "DateTime.h"
#include "engine/Random.h"
#include "records/WeekendDays.h"

namespace notifications {

// The platform's numbering of the days of the week.
enum class DayOfWeek { Sunday = 0, Monday, Tuesday, Wednesday, Thursday, Friday, Saturday };

class DateHelper {
public:
    DateHelper() = delete;

    // By name: the stored days count from Monday, the platform's from Sunday.
    static DayOfWeek ToDayOfWeek(core::WeekendDays day);
    static DayOfWeek DayOfWeekOf(core::DateTime time);
    // The first moment on or after `start`, in whole days, that falls on `day`.
    static core::DateTime GetNextWeekday(core::DateTime start, DayOfWeek day);
    // `time` moved either way by less than half of `threshold` milliseconds.
    static core::DateTime RandomizeDate(core::DateTime time, double threshold,
                                        engine::Random& random);
    // `threshold` rounded to the nearest integer, halves to even, then halved.
    static int HalfStep(double threshold);
};

} // namespace notifications
