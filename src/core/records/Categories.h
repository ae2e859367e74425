#pragma once

#include <QStringList>

namespace core {

// The user's category names, in order.
struct Categories {
    static constexpr QStringView ClassName = u"Categories";

    QStringList List;

    template <class Self, class Visitor>
    static void Members(Self& self, Visitor&& visit)
    {
        visit(u"List", self.List);
    }

    friend bool operator==(const Categories&, const Categories&) = default;
};

} // namespace core
