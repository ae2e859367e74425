#pragma once

#include "DateTime.h"
#include "records/WeekendDays.h"

#include <QList>
#include <QString>

#include <concepts>
#include <cstdint>
#include <type_traits>

namespace core::nrbf {

// A stored record: a struct with a ClassName and a Members(self, visit) list of its fields.
template <class T>
concept StoredRecord = requires
{
    T::ClassName;
};

// An enumeration stored as a boxed value with one member "value__".
template <class T>
concept StoredEnum = std::is_enum_v<T> && requires
{
    EnumName<T>::Value;
};

template <class T>
struct ListTraits : std::false_type {
};
template <class E>
struct ListTraits<QList<E>> : std::true_type {
    using Element = E;
};
template <class T>
concept StoredList = ListTraits<T>::value;

template <class T>
concept StoredPrimitive = std::same_as<T, bool> || std::same_as<T, std::int32_t> ||
    std::same_as<T, float> || std::same_as<T, DateTime>;

// The class name the format gives an element type inside a generic list's name.
template <class E>
QString ElementClassName()
{
    if constexpr (StoredRecord<E>)
        return E::ClassName.toString();
    else
        return EnumName<E>::Value.toString();
}

} // namespace core::nrbf
