/*
 * Holds the notification settings: two switches, a daily count, a time window and a list of days.
 * Members passes them to a visitor in the order in which they are stored.
 */
#pragma once

#include "DateTime.h"
#include "records/WeekendDays.h"

#include <QList>

namespace core {

struct Notifications {
    static constexpr QStringView ClassName = u"Notifications";

    bool NewQuotesNotification = true;
    bool ScheduledNotification = false;
    std::int32_t QuotesPerDay = 0;
    // Only the time of day of the window counts; the date is that of creation.
    DateTime StartingTime = TodayAt(QTime(9, 0));
    DateTime EndingTime = TodayAt(QTime(18, 0));
    QList<WeekendDays> Days;

    template <class Self, class Visitor>
    static void Members(Self& self, Visitor&& visit)
    {
        visit(u"NewQuotesNotification", self.NewQuotesNotification);
        visit(u"ScheduledNotification", self.ScheduledNotification);
        visit(u"QuotesPerDay", self.QuotesPerDay);
        visit(u"StartingTime", self.StartingTime);
        visit(u"EndingTime", self.EndingTime);
        visit(u"Days", self.Days);
    }

    friend bool operator==(const Notifications&, const Notifications&) = default;

private:
    // Called by the default initializers, so an object that keeps its defaults reads the current
    // date when it is made and gets a window from 9:00 to 18:00.
    static DateTime TodayAt(QTime time)
    {
        return DateTime::FromDateAndTime(QDate::currentDate(), time, DateTimeKind::Unspecified);
    }
};

} // namespace core
