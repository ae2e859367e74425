/*
 * Gathers fixed limits as compile-time signed 32-bit constants, read through the class name
 * because the deleted constructor rules out instances; changing one means rebuilding the code that
 * uses it.
 */
#pragma once

#include <cstdint>

namespace core {

// The app's numeric limits.
class LimiterHandler {
public:
    LimiterHandler() = delete;

    static constexpr std::int32_t MIN_SEARCH_INPUT_LENGTH = 2;
    static constexpr std::int32_t MAX_CHARS_IN_INPUTS = 32;
    static constexpr std::int32_t WEEKS_FOR_NOTIFICATION_SCHEDULE = 2;
    static constexpr std::int32_t MAX_NOTIFICATIONS_DAY_PER_WEEK = 7;
    static constexpr std::int32_t MAX_NOTIFICATIONS_PER_DAY = 10;
    static constexpr std::int32_t MAX_CATEGORIES = 10;
    static constexpr std::int32_t MAX_QUOTES_FOR_SWIPES = 10;
};

} // namespace core
