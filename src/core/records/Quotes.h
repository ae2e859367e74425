#pragma once

#include "DateTime.h"
#include "nrbf/TextRef.h"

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

// The stored quote list with its texts left undecoded in the parsed file, for a reader that
// needs only some of them (the search). Its members are Quotes' own, so it binds wherever
// Quotes binds and is refused wherever Quotes is.
struct QuoteTexts {
    static constexpr QStringView ClassName = Quotes::ClassName;

    QList<nrbf::TextRef> List;
    std::int32_t BuildNumber = 0;
    DateTime LastUpdateTime;

    template <class Self, class Visitor>
    static void Members(Self& self, Visitor&& visit)
    {
        visit(u"List", self.List);
        visit(u"BuildNumber", self.BuildNumber);
        visit(u"LastUpdateTime", self.LastUpdateTime);
    }
};

} // namespace core
