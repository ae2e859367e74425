/*
 * Builds the home page's controllers and hands each the services and sibling controllers it works
 * with. Construction only wires them; Start then loads the gesture switches and the first quote.
 */
#include "HomeScope.h"

namespace home {

// Members are built in the header's declaration order, not in this list's. The export page and the
// screenshot pair must stay declared before the controllers that receive them.
HomeScope::HomeScope(Services s, QObject* parent)
    : QObject(parent)
    , m_page(s.page)
    , m_screenshotArea(s.quotes)
    , m_screenshotHandler(s.gallery)
    , m_globalManager({s.quotes, s.fileManager, s.favorites, s.clock, s.random, m_screenshotArea,
                       m_screenshotHandler})
    , m_gestures({m_globalManager, s.clipboard, s.toast, s.clock})
    , m_footer({m_globalManager, s.favorites, s.homeCategories, s.share, m_exportPage, s.clock})
    , m_templates({s.quotes, m_globalManager, m_screenshotHandler, m_exportPage, s.toast, s.clock,
                   s.random})
    , m_readAloud({m_globalManager, s.speech, s.music, s.clock})
{
    // The double tap makes a picture of the quote, as its setting's name says.
    connect(&m_gestures, &GesturesManager::doubleTapped, &m_footer,
            &HomeButtonsActions::ScreenAction);
    // Reading stops when the page goes.
    connect(&m_page, &engine::Page::shownChanged, &m_readAloud, [this](bool shown) {
        if (!shown)
            m_readAloud.Stop();
    });
}

void HomeScope::Start()
{
    m_globalManager.Init([this](const core::Gestures& g) {
        m_gestures.ChangeGestureSettings(g.DoubleTap, g.SlideTap, g.LongTap);
    });
}

} // namespace home
