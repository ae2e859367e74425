/*
 * Passes the pointer events of the quote to three detectors and connects their signals to the
 * actions. The swipe and long-press detectors also need a per-frame update, registered by
 * PointerDown and removed by PointerUp, while the double tap works from presses and its own delay.
 * The history is two stacks in m_globalManager, LeftQuotes and RightQuotes, with the current quote
 * between them.
 */
#include "GesturesManager.h"

#include "CommonVariables.h"

#include <QMetaEnum>

namespace home {

GesturesManager::GesturesManager(Services services, QObject* parent)
    : QObject(parent)
    , m_globalManager(services.globalManager)
    , m_clipboard(services.clipboard)
    , m_toast(services.toast)
    , m_clock(services.clock)
    , m_doubleClick(services.clock)
{
    // The names sent here must be keys of Directions, because SwipeQuotes ignores a name it cannot
    // parse.
    connect(&m_swipe, &SwipeTouch::SwipeLeftEvent, this,
            [this] { SwipeQuotes(QStringLiteral("Left")); });
    connect(&m_swipe, &SwipeTouch::SwipeRightEvent, this,
            [this] { SwipeQuotes(QStringLiteral("Right")); });
    connect(&m_swipe, &SwipeTouch::pressEnded, &m_doubleClick, &DoubleClickButton::Reset);
    connect(&m_longClick, &LongClickButton::OnLongClick, this,
            &GesturesManager::CopyQuoteToClipboard);
    connect(&m_doubleClick, &DoubleClickButton::OnDoubleTap, this, &GesturesManager::doubleTapped);
}

GesturesManager::~GesturesManager()
{
    // A press may still be held at this point, and its update callback captures this.
    stopUpdates();
}

void GesturesManager::ChangeGestureSettings(bool canGenerateTemplate, bool canSwipeQuotes,
                                            bool canCopyToClipboard)
{
    m_doubleClick.IsEnabled = canGenerateTemplate;
    m_longClick.IsEnabled = canCopyToClipboard;
    m_swipe.IsEnabled = canSwipeQuotes;
}

void GesturesManager::CopyQuoteToClipboard()
{
    m_toast.Show(core::CommonVariables::Gestures_SuccessfullyCopied);
    m_clipboard.SetText(m_globalManager.CurrentTovi());
}

void GesturesManager::SwipeQuotes(const QString& direction)
{
    bool known = false;
    const auto parsed = Directions(
        QMetaEnum::fromType<Directions>().keyToValue(direction.toLatin1().constData(), &known));
    // Top and Bottom pass this check too, but match no branch below and change nothing.
    if (!known)
        return;
    QStringList& left = m_globalManager.LeftQuotes;
    QStringList& right = m_globalManager.RightQuotes;
    if (parsed == Directions::Left) {
        if (left.isEmpty())
            return;
        // With A and B in left and C shown, this shows B, leaves A in left and puts C on right,
        // where a swipe right finds it again. The current quote must be saved before SetOnlyQuote
        // overwrites it.
        const QString previous = left.takeLast();
        right.append(m_globalManager.CurrentTovi());
        m_globalManager.SetOnlyQuote(previous);
    } else if (parsed == Directions::Right) {
        if (right.isEmpty()) {
            // Nothing is pushed to left here, since Generate records the outgoing quote itself
            // when it assigns a new one.
            m_globalManager.Generate();
            return;
        }
        const QString next = right.takeLast();
        left.append(m_globalManager.CurrentTovi());
        m_globalManager.SetOnlyQuote(next);
    }
}

void GesturesManager::PointerDown(double x, double y)
{
    m_held = true;
    m_swipe.PointerDown({x, y});
    m_doubleClick.PointerDown();
    m_longClick.PointerDown();
    // A second press without a release in between keeps the running update; registering another
    // would lose the first id, and that callback could no longer be removed.
    if (m_updateId == 0)
        m_updateId = m_clock.AddUpdate(this, [this](double dt) { update(dt); });
}

void GesturesManager::PointerMoved(double x, double y)
{
    m_swipe.PointerMoved({x, y});
}

void GesturesManager::PointerUp()
{
    m_held = false;
    m_swipe.PointerUp();
    m_longClick.PointerUp();
    stopUpdates();
}

void GesturesManager::update(double deltaTime)
{
    m_swipe.Update();
    m_longClick.Update(deltaTime, m_held);
}

void GesturesManager::stopUpdates()
{
    if (m_updateId != 0) {
        m_clock.RemoveUpdate(m_updateId);
        m_updateId = 0;
    }
}

} // namespace home
