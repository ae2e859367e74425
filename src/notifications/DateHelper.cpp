/*
 * Weekday and random-offset arithmetic for planning notifications. Weekdays are compared in a
 * numbering where Sunday is 0, so distances between them wrap modulo 7.
 */
#include "DateHelper.h"

#include <climits>
#include <cmath>

namespace notifications {

using core::DateTime;
using core::WeekendDays;

DayOfWeek DateHelper::ToDayOfWeek(WeekendDays day)
{
    switch (day) {
    case WeekendDays::Monday:
        return DayOfWeek::Monday;
    case WeekendDays::Tuesday:
        return DayOfWeek::Tuesday;
    case WeekendDays::Wednesday:
        return DayOfWeek::Wednesday;
    case WeekendDays::Thursday:
        return DayOfWeek::Thursday;
    case WeekendDays::Friday:
        return DayOfWeek::Friday;
    case WeekendDays::Saturday:
        return DayOfWeek::Saturday;
    case WeekendDays::Sunday:
        return DayOfWeek::Sunday;
    }
    return DayOfWeek::Monday;
}

DayOfWeek DateHelper::DayOfWeekOf(DateTime time)
{
    // QDate counts Monday 1 to Sunday 7.
    return DayOfWeek(time.Date().dayOfWeek() % 7);
}

DateTime DateHelper::GetNextWeekday(DateTime start, DayOfWeek day)
{
    // Adding 7 keeps the remainder from going negative: Friday to Monday is (1 - 5 + 7) % 7 = 3
    // days. The same weekday gives 0 and returns start itself.
    const int days = (int(day) - int(DayOfWeekOf(start)) + 7) % 7;
    return start.AddTicks(days * DateTime::TicksPerDay);
}

int DateHelper::HalfStep(double threshold)
{
    // The current rounding mode is round-to-nearest-even unless someone changed it.
    const double rounded = std::nearbyint(threshold);
    // The negated test also catches NaN, which fails both comparisons and yields 0. Converting
    // such a value to int would be undefined.
    if (!(rounded >= double(INT_MIN) && rounded <= double(INT_MAX)))
        return rounded > 0 ? INT_MAX / 2 : 0;
    return int(rounded) / 2;
}

DateTime DateHelper::RandomizeDate(DateTime time, double threshold, engine::Random& random)
{
    const int sign = 2 * random.Range(0, 2) - 1;
    const int half = HalfStep(threshold);
    // A threshold of 5000 gives a half of 2500 and so a shift of at most 2499 milliseconds.
    const int amount = random.Range(0, half);
    // Widening the sign first makes the whole product 64-bit; in int, the conversion to ticks
    // could overflow.
    return time.AddTicks(qint64(sign) * amount * DateTime::TicksPerMillisecond);
}

} // namespace notifications
