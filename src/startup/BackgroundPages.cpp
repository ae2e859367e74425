/*
 * Requests pages one at a time, in frames where nothing moves. Start schedules askAtIdleFrame,
 * which tries again a frame later while busy, or else announces the first unmade page; Made
 * records it and starts the next round until none is left. At most one frame callback is pending,
 * guarded by m_waiting.
 */
#include "BackgroundPages.h"

namespace startup {

BackgroundPages::BackgroundPages(engine::FrameClock& clock, const PagesManipulator& pages,
                                 QList<PageId> order, QObject* parent)
    : QObject(parent)
    , m_clock(clock)
    , m_pages(pages)
    , m_order(std::move(order))
{
}

void BackgroundPages::Start()
{
    if (m_waiting)
        return;
    m_waiting = true;
    m_clock.CallNextFrame(this, [this] { askAtIdleFrame(); });
}

bool BackgroundPages::Done() const
{
    for (const PageId page : m_order) {
        if (!m_made.contains(page))
            return false;
    }
    return true;
}

bool BackgroundPages::idle() const
{
    // A page's fade, the scene's veil, a dialog's fade: each runs on the clock's tweens.
    return !m_pages.isSwitching() && m_clock.Tweens().Empty();
}

void BackgroundPages::askAtIdleFrame()
{
    // Cleared first, or the Start below would return early and the retry would be lost.
    m_waiting = false;
    if (m_next != PageId{})
        return;
    if (!idle()) {
        Start();
        return;
    }
    for (const PageId page : m_order) {
        if (!m_made.contains(page)) {
            setNext(page);
            return;
        }
    }
}

void BackgroundPages::Made(PageId page)
{
    m_made.insert(page);
    // A page made out of turn leaves the outstanding request standing.
    if (page != m_next)
        return;
    setNext(PageId{});
    if (!Done())
        Start();
}

void BackgroundPages::setNext(PageId page)
{
    if (m_next == page)
        return;
    m_next = page;
    Q_EMIT nextChanged();
}

} // namespace startup
