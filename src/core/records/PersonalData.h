#pragma once

#include "records/Gestures.h"
#include "records/Music.h"
#include "records/Notifications.h"
#include "records/Requests.h"

namespace core {

// All of the user's settings, held once in memory and stored whole.
struct PersonalData {
    static constexpr QStringView ClassName = u"PersonalData";

    core::Notifications Notifications;
    core::Gestures Gestures;
    core::Music Music;
    core::Requests Requests;
    // Whether the home page draws the user's own quotes too. Files of earlier versions lack
    // it and load with it on; earlier versions pass over it.
    bool IncludeOwnQuotes = true;

    template <class Self, class Visitor>
    static void Members(Self& self, Visitor&& visit)
    {
        visit(u"Notifications", self.Notifications);
        visit(u"Gestures", self.Gestures);
        visit(u"Music", self.Music);
        visit(u"Requests", self.Requests);
        visit(u"IncludeOwnQuotes", self.IncludeOwnQuotes);
    }

    friend bool operator==(const PersonalData&, const PersonalData&) = default;
};

} // namespace core
