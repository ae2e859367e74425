/*
 * Builds the home page's controllers around one shared GlobalManager and joins them by signals.
 * Gestures, action bar, picture page and reading aloud each get a reference to it, and a double
 * tap reaches the action bar through a connection made here. Construction only wires; Start then
 * runs the manager's Init.
 */
#include "HomeScope.h"

#include "startup/PageRegistry.h"

namespace home {

// Members are built in the header's order, not this list's: m_picturePage, absent here, exists
// before m_footer and m_templates take references to it. Moving a member above one it refers to
// would hand out an unbuilt object.
HomeScope::HomeScope(Services s, QObject* parent)
    : QObject(parent)
    , m_page(s.page)
    , m_screenshotArea(s.quotes)
    , m_screenshotHandler(s.gallery)
    , m_globalManager({.quotes = s.quotes,
                       .fileManager = s.fileManager,
                       .favorites = s.favorites,
                       .clock = s.clock,
                       .random = s.random,
                       .screenshotArea = m_screenshotArea,
                       .screenshotHandler = m_screenshotHandler})
    , m_gestures({.globalManager = m_globalManager,
                  .clipboard = s.clipboard,
                  .toast = s.toast,
                  .clock = s.clock})
    , m_footer({.globalManager = m_globalManager,
                .favorites = s.favorites,
                .homeCategories = s.homeCategories,
                .share = s.share,
                .picturePage = m_picturePage,
                .clock = s.clock})
    , m_templates({.quotes = s.quotes,
                   .globalManager = m_globalManager,
                   .screenshotHandler = m_screenshotHandler,
                   .page = m_picturePage,
                   .toast = s.toast,
                   .clock = s.clock,
                   .random = s.random})
    , m_readAloud({.globalManager = m_globalManager,
                   .speech = s.speech,
                   .music = s.music,
                   .clock = s.clock})
{
    // The double tap makes a picture of the quote, as its setting's name says.
    connect(&m_gestures, &GesturesManager::doubleTapped, &m_footer,
            &HomeButtonsActions::ScreenAction);
    // Reading stops when the page goes.
    connect(&m_page, &engine::Page::shownChanged, &m_readAloud, [this](bool shown) {
        // Only hiding acts; showing the page again doesn't resume reading. With m_readAloud as
        // context, the connection ends when this scope goes, though m_page is not owned here.
        if (!shown)
            m_readAloud.Stop();
    });
}

void HomeScope::Start()
{
    // The manager hands the switches to this callback, so it needs no reference to m_gestures,
    // which is built after it.
    m_globalManager.Init([this](const core::Gestures& g) {
        m_gestures.ChangeGestureSettings(g.DoubleTap, g.SlideTap, g.LongTap);
    });
}

} // namespace home

TOVI_PAGE(Home, home::HomeScope, Home);
