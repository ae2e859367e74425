/*
 * Converts between Qt's dates and a tick count from the start of year 1 paired with a kind. Now
 * goes through LocalFromUtc, which fixes the kind while the UTC instant is still known, because a
 * wall-clock time alone can't tell the two passes of a repeated hour apart. ToQDateTime uses that
 * kind to find the right pass again.
 */
#include "DateTime.h"

#include <QTimeZone>

namespace core {

namespace {
// Julian day number of 0001-01-01 in the proleptic Gregorian calendar.
constexpr qint64 JulianDayOfEpoch = 1'721'426;

// True in the last stretch of daylight time that the clock will show again. If clocks go back from
// +2 h to +1 h at 01:00 UTC, backShift is 3600: at 00:30 UTC 1800 s remain, so true; at 23:30 UTC
// 5400 s remain, so false.
bool isFirstOccurrenceOfRepeatedHour(const QDateTime& utcNow)
{
    const QTimeZone zone = QTimeZone::systemTimeZone();
    if (!zone.isValid() || !zone.isDaylightTime(utcNow))
        return false;
    const QTimeZone::OffsetData next = zone.nextTransition(utcNow);
    // A zone without a later transition has no hour to repeat.
    if (!next.atUtc.isValid())
        return false;
    const int backShift = zone.offsetFromUtc(utcNow) - next.offsetFromUtc;
    return backShift > 0 && utcNow.secsTo(next.atUtc) <= backShift;
}
} // namespace

DateTime DateTime::Now()
{
    return LocalFromUtc(QDateTime::currentDateTimeUtc());
}

DateTime DateTime::LocalFromUtc(const QDateTime& utc)
{
    const DateTimeKind kind = isFirstOccurrenceOfRepeatedHour(utc) ? DateTimeKind::LocalAmbiguousDst
                                                                   : DateTimeKind::Local;
    return FromQDateTime(utc.toLocalTime(), kind);
}

DateTime DateTime::FromDateAndTime(QDate date, QTime time, DateTimeKind kind)
{
    // Whole days since 0001-01-01, which is day 0; the time of day is added with millisecond
    // precision.
    const qint64 days = date.toJulianDay() - JulianDayOfEpoch;
    return {days * TicksPerDay + qint64(time.msecsSinceStartOfDay()) * TicksPerMillisecond, kind};
}

DateTime DateTime::FromQDateTime(const QDateTime& when, DateTimeKind kind)
{
    return FromDateAndTime(when.date(), when.time(), kind);
}

QDate DateTime::Date() const
{
    return QDate::fromJulianDay(Ticks() / TicksPerDay + JulianDayOfEpoch);
}

QTime DateTime::TimeOfDay() const
{
    // Ticks finer than a millisecond are cut off, not rounded.
    return QTime::fromMSecsSinceStartOfDay(int((Ticks() % TicksPerDay) / TicksPerMillisecond));
}

QDateTime DateTime::ToQDateTime() const
{
    if (Kind() == DateTimeKind::Utc)
        return QDateTime(Date(), TimeOfDay(), Qt::UTC);
    const QDateTime local(Date(), TimeOfDay(), Qt::LocalTime);
    // A wall-clock time in the hour that repeats is ambiguous: the kind says which one it
    // is, daylight-saving for LocalAmbiguousDst and standard time otherwise.
    const bool wantDaylight = Kind() == DateTimeKind::LocalAmbiguousDst;
    // Also true for an ordinary summer time of kind Local. The hour-shifted candidate then shows a
    // different wall-clock time, fails the test below, and local is returned unchanged.
    if (local.isDaylightTime() != wantDaylight) {
        // The daylight pass comes first, so it is sought an hour earlier and the standard one an
        // hour later.
        const QDateTime other = local.addSecs(wantDaylight ? -3600 : 3600);
        if (other.isDaylightTime() == wantDaylight && other.date() == local.date() &&
            other.time() == local.time())
            return other;
    }
    return local;
}

} // namespace core
