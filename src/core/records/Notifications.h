#pragma once

#include "DateTime.h"
#include "records/WeekendDays.h"

#include <QList>

namespace core {

// Where the scheduled notifications and the tray's quote of the day take their quotes from.
enum class QuoteSource : std::int32_t {
    All = 0, // the list, with the own quotes while the home page draws them
    Favorites = 1,
    OwnQuotes = 2,
};

struct Notifications {
    static constexpr QStringView ClassName = u"Notifications";

    bool NewQuotesNotification = true;
    bool ScheduledNotification = false;
    std::int32_t QuotesPerDay = 0;
    // Only the time of day of the window counts; the date is that of creation.
    DateTime StartingTime = TodayAt(QTime(9, 0));
    DateTime EndingTime = TodayAt(QTime(18, 0));
    QList<WeekendDays> Days;
    // A QuoteSource, kept as a plain number so that versions that do not know it pass over
    // it; files of earlier versions lack it and load with All, and so does a number this
    // version does not know.
    std::int32_t QuotesSource = std::int32_t(QuoteSource::All);

    QuoteSource Source() const
    {
        switch (QuotesSource) {
        case std::int32_t(QuoteSource::Favorites):
            return QuoteSource::Favorites;
        case std::int32_t(QuoteSource::OwnQuotes):
            return QuoteSource::OwnQuotes;
        default:
            return QuoteSource::All;
        }
    }

    template <class Self, class Visitor>
    static void Members(Self& self, Visitor&& visit)
    {
        visit(u"NewQuotesNotification", self.NewQuotesNotification);
        visit(u"ScheduledNotification", self.ScheduledNotification);
        visit(u"QuotesPerDay", self.QuotesPerDay);
        visit(u"StartingTime", self.StartingTime);
        visit(u"EndingTime", self.EndingTime);
        visit(u"Days", self.Days);
        visit(u"QuotesSource", self.QuotesSource);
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
