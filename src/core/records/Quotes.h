#pragma once

#include "DateTime.h"

#include <QStringList>

namespace core {

// The stored quote list. A quote is one text in which "@" marks a line break.
struct Quotes {
    static constexpr QStringView ClassName = u"Quotes";

    QStringList List;
    std::int32_t BuildNumber = 0; // the server's version of this list; 0 for the built-in one
    DateTime LastUpdateTime;      // when the file was written, local time

    template <class Self, class Visitor>
    static void Members(Self& self, Visitor&& visit)
    {
        visit(u"List", self.List);
        visit(u"BuildNumber", self.BuildNumber);
        visit(u"LastUpdateTime", self.LastUpdateTime);
    }

    friend bool operator==(const Quotes&, const Quotes&) = default;
};

} // namespace core
