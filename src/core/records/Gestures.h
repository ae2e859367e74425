#pragma once

#include <QStringView>

namespace core {

// Which gestures on the home quote are on; every one is off until the user turns it on.
struct Gestures {
    static constexpr QStringView ClassName = u"Gestures";

    bool DoubleTap = false;
    bool SlideTap = false;
    bool LongTap = false;

    template <class Self, class Visitor>
    static void Members(Self& self, Visitor&& visit)
    {
        visit(u"DoubleTap", self.DoubleTap);
        visit(u"SlideTap", self.SlideTap);
        visit(u"LongTap", self.LongTap);
    }

    friend bool operator==(const Gestures&, const Gestures&) = default;
};

} // namespace core
