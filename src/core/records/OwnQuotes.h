#pragma once

#include <QStringList>

namespace core {

// The quotes the user wrote or imported, kept apart from the server's list so that an
// update of that list never touches them. Each is stored as every quote of the list is: "@"
// for a line break, and an author on a last line opened by "— ". Oldest first.
struct OwnQuotes {
    static constexpr QStringView ClassName = u"OwnQuotes";

    QStringList List;

    template <class Self, class Visitor>
    static void Members(Self& self, Visitor&& visit)
    {
        visit(u"List", self.List);
    }

    friend bool operator==(const OwnQuotes&, const OwnQuotes&) = default;
};

} // namespace core
