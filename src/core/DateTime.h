#pragma once

#include <QDateTime>

#include <cstdint>

namespace core {

enum class DateTimeKind : std::uint8_t {
    Unspecified = 0,
    Utc = 1,
    Local = 2,
    // A local time in the hour that repeats when daylight saving time ends: the first,
    // daylight-saving occurrence of that wall-clock time.
    LocalAmbiguousDst = 3,
};

// A date and time as the stored files hold it: 100-ns ticks since 0001-01-01 00:00:00 of
// the wall clock (or of UTC for the Utc kind) in the low 62 bits, the kind in the top two.
// The 64 bits are kept exactly; conversions to QDateTime serve display and calendar work.
class DateTime {
public:
    static constexpr std::int64_t TicksPerMillisecond = 10'000;
    static constexpr std::int64_t TicksPerSecond = 1000 * TicksPerMillisecond;
    static constexpr std::int64_t TicksPerHour = 3600 * TicksPerSecond;
    static constexpr std::int64_t TicksPerDay = 24 * TicksPerHour;
    static constexpr std::uint64_t TicksMask = 0x3FFF'FFFF'FFFF'FFFFull;
    // 9999-12-31 23:59:59.9999999, the last representable moment.
    static constexpr std::int64_t MaxTicks = 3'155'378'975'999'999'999;

    constexpr DateTime() = default;
    constexpr DateTime(std::int64_t ticks, DateTimeKind kind)
        : m_raw((static_cast<std::uint64_t>(ticks) & TicksMask) |
                (static_cast<std::uint64_t>(kind) << 62))
    {
    }

    static constexpr DateTime FromRaw(std::uint64_t raw)
    {
        DateTime t;
        t.m_raw = raw;
        return t;
    }
    constexpr std::uint64_t Raw() const { return m_raw; }
    constexpr std::int64_t Ticks() const { return static_cast<std::int64_t>(m_raw & TicksMask); }
    constexpr DateTimeKind Kind() const { return static_cast<DateTimeKind>(m_raw >> 62); }

    // The clock's local time (kind Local, or LocalAmbiguousDst in the repeated hour).
    static DateTime Now();
    // A moment given in UTC as the local wall clock reads it, with the kind Now() gives.
    static DateTime LocalFromUtc(const QDateTime& utc);
    // The wall-clock date and time that `when` reads, with the given kind.
    static DateTime FromQDateTime(const QDateTime& when, DateTimeKind kind);
    static DateTime FromDateAndTime(QDate date, QTime time, DateTimeKind kind);

    // UTC for the Utc kind, the local time zone for every other kind.
    QDateTime ToQDateTime() const;
    QDate Date() const;
    QTime TimeOfDay() const;

    // Plain tick arithmetic, keeping the kind, as the wall clock reads it.
    constexpr DateTime AddTicks(std::int64_t ticks) const { return {Ticks() + ticks, Kind()}; }
    constexpr DateTime AddHours(int hours) const { return AddTicks(hours * TicksPerHour); }

    friend constexpr bool operator==(DateTime, DateTime) = default;

private:
    std::uint64_t m_raw = 0;
};

} // namespace core
