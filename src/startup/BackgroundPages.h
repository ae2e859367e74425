#pragma once

#include "startup/PagesManipulator.h"

#include <QList>
#include <QObject>
#include <QSet>

namespace startup {

// Makes the scene's pages that are not made yet, one at a time in the frames in which
// nothing is switching or moving, so that a page's first opening finds it ready. It only
// says which page is next (`next`); the scene's layout makes it and says when it is done
// (`Made`), and also says so for a page it made because it was shown first, which is then
// not asked for again.
class BackgroundPages : public QObject {
    Q_OBJECT
    Q_PROPERTY(startup::PagesManipulator::PageId next READ next NOTIFY nextChanged)

public:
    using PageId = PagesManipulator::PageId;

    // `order`: the pages to make, the most used first.
    BackgroundPages(engine::FrameClock& clock, const PagesManipulator& pages, QList<PageId> order,
                    QObject* parent = nullptr);

    // Asks for the first page at the first idle frame from the next one on.
    void Start();

    // The page to make now; PageId{} (no page) while none is asked for.
    PageId next() const { return m_next; }
    bool IsMade(PageId page) const { return m_made.contains(page); }
    // Every page of the order is made.
    bool Done() const;

    // The layout has made `page` (or given up on it): the next one is asked for at the next
    // idle frame.
    Q_INVOKABLE void Made(startup::PagesManipulator::PageId page);

Q_SIGNALS:
    void nextChanged();

private:
    // At the start of a frame: asks for the next page when nothing moves, else waits a frame.
    void askAtIdleFrame();
    bool idle() const;
    void setNext(PageId page);

    engine::FrameClock& m_clock;
    const PagesManipulator& m_pages;
    QList<PageId> m_order;
    QSet<PageId> m_made;
    PageId m_next{};
    bool m_waiting = false;
};

} // namespace startup
