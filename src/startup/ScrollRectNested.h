#pragma once

#include <QObject>

namespace startup {

// The drag routing of a scroll view inside another one: a drag that runs across the view's
// own scrolling direction belongs to the enclosing view, so a horizontal row does not
// swallow the vertical scrolling of its page (or the reverse).
class ScrollRectNested : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool horizontal MEMBER horizontal)
    Q_PROPERTY(bool vertical MEMBER vertical)
    Q_PROPERTY(bool routeToParent READ routeToParent NOTIFY routeToParentChanged)

public:
    using QObject::QObject;

    // Decides, at the start of a drag with the given motion, who scrolls; true for the parent.
    Q_INVOKABLE bool BeginDrag(double dx, double dy);
    Q_INVOKABLE void EndDrag();
    bool routeToParent() const { return m_routeToParent; }

    bool horizontal = false;
    bool vertical = true;

Q_SIGNALS:
    void routeToParentChanged();

private:
    bool m_routeToParent = false;
};

} // namespace startup
