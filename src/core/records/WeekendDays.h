#pragma once

#include <QStringView>

#include <cstdint>

namespace core {

// A day of the week as the stored files number it. Map it onto other day numberings by
// name, never by number.
enum class WeekendDays : std::int32_t {
    Monday = 0,
    Tuesday = 1,
    Wednesday = 2,
    Thursday = 3,
    Friday = 4,
    Saturday = 5,
    Sunday = 6,
};

template <class T>
struct EnumName;
template <>
struct EnumName<WeekendDays> {
    static constexpr QStringView Value = u"WeekendDays";
};

} // namespace core
