#pragma once

#include "CommonVariables.h"
#include "DateTime.h"

namespace core {

// Counts the quotes the user sent to the server within the current reset period.
struct Requests {
    static constexpr QStringView ClassName = u"Requests";

    DateTime NextResetDate = DateTime::Now().AddHours(CommonVariables::Request_ResetHours);
    std::int32_t CurrentRequestsSent = 0;

    template <class Self, class Visitor>
    static void Members(Self& self, Visitor&& visit)
    {
        visit(u"NextResetDate", self.NextResetDate);
        visit(u"CurrentRequestsSent", self.CurrentRequestsSent);
    }

    friend bool operator==(const Requests&, const Requests&) = default;
};

} // namespace core
