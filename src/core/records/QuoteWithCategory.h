#pragma once

#include <QString>

namespace core {

// One favorite: the quote as it was filed and the category it was filed under.
struct QuoteWithCategory {
    static constexpr QStringView ClassName = u"QuoteWithCategory";

    QString Text;
    QString Category;

    template <class Self, class Visitor>
    static void Members(Self& self, Visitor&& visit)
    {
        visit(u"Text", self.Text);
        visit(u"Category", self.Category);
    }

    friend bool operator==(const QuoteWithCategory&, const QuoteWithCategory&) = default;
};

} // namespace core
