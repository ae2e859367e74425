#pragma once

#include "PagesManipulator.h"
#include "engine/Page.h"

#include <QMetaObject>
#include <QObject>

namespace startup {

// What the main scene needs to know of a page besides its id, said once by the code that owns
// the page: one TOVI_PAGE line in a .cpp of its subsystem. The build lists the pages from
// their layouts and the main scene links every page's entry by its id, so a layout without an
// entry fails to link, naming the page.
struct PageEntry {
    using PageId = PagesManipulator::PageId;

    PageId id;
    // The tab the page is lit under: its own, or that of the section it belongs to.
    PageId section;
    // The scope that owns the page, by its type: the main scene holds one of each.
    const QMetaObject* scope;
    // Makes the page's own controller over that scope and the page's Page; the layout is
    // handed the controller instead of the scope. Null for a page whose layout works on its
    // scope.
    QObject* (*makeController)(QObject& scope, engine::Page& page);
};

// The entries, one per page, defined by TOVI_PAGE where the page's code is.
namespace pages {
#define TOVI_PAGE_ID(Id) extern const PageEntry Id;
#include "startup/PageList.inc"
#undef TOVI_PAGE_ID
} // namespace pages

template <typename Scope, typename Controller>
QObject* MakePageController(QObject& scope, engine::Page& page)
{
    return new Controller(static_cast<Scope&>(scope), page);
}

} // namespace startup

// TOVI_PAGE(Id, Scope, Section): the page `Id`'s layout is handed the scope `Scope`, and the
// tab of `Section` is lit while it is shown. At file scope, outside any namespace.
#define TOVI_PAGE(Id, Scope, Section)                                                              \
    const ::startup::PageEntry startup::pages::Id                                                  \
    {                                                                                              \
        ::startup::PagesManipulator::PageId::Id, ::startup::PagesManipulator::PageId::Section,     \
            &Scope::staticMetaObject, nullptr                                                      \
    }

// TOVI_PAGE_CONTROLLER(Id, Scope, Section, Controller): as TOVI_PAGE, for a page with a
// controller of its own, made as `Controller(Scope&, engine::Page&)` when the scene starts and
// handed to the layout as its scope.
#define TOVI_PAGE_CONTROLLER(Id, Scope, Section, Controller)                                       \
    const ::startup::PageEntry startup::pages::Id                                                  \
    {                                                                                              \
        ::startup::PagesManipulator::PageId::Id, ::startup::PagesManipulator::PageId::Section,     \
            &Scope::staticMetaObject, &::startup::MakePageController<Scope, Controller>            \
    }
