/*
 * Groups the four settings records into one, with Members passing each as a nested record under
 * its own name.
 */
#pragma once

#include "records/Gestures.h"
#include "records/Music.h"
#include "records/Notifications.h"
#include "records/Requests.h"

namespace core {

// All of the user's settings, held once in memory and stored whole.
struct PersonalData {
    static constexpr QStringView ClassName = u"PersonalData";

    // The type is qualified because the member has the same name; unqualified, that name would
    // change its meaning inside the struct.
    core::Notifications Notifications;
    core::Gestures Gestures;
    core::Music Music;
    core::Requests Requests;

    template <class Self, class Visitor>
    static void Members(Self& self, Visitor&& visit)
    {
        visit(u"Notifications", self.Notifications);
        visit(u"Gestures", self.Gestures);
        visit(u"Music", self.Music);
        visit(u"Requests", self.Requests);
    }

    friend bool operator==(const PersonalData&, const PersonalData&) = default;
};

} // namespace core
