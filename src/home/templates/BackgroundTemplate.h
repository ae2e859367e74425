#pragma once

#include "TemplateText.h"

#include <QGradient>
#include <QSizeF>

class QPainter;

namespace home {

// One picture background with a quote on it, drawn on a 1080 grid scaled to the size asked
// for, so a thumbnail is the saved picture made small. Painters keep no state: any thread
// may draw any of them at once, the saved picture's worker included.
class BackgroundTemplate {
public:
    virtual ~BackgroundTemplate() = default;

    virtual void Paint(QPainter& painter, const QSizeF& size, const QuoteParts& parts) const = 0;

protected:
    // A top-to-bottom gradient over the whole picture.
    static void FillVertically(QPainter& painter, const QSizeF& size, const QGradientStops& stops);
    // A circle of `radius` whose outline of `lineWidth` lies inside it, like a Rectangle's
    // border; no outline when `line` is transparent.
    static void DrawDisc(QPainter& painter, const QPointF& centre, qreal radius, const QColor& fill,
                         const QColor& line, qreal lineWidth);
};

} // namespace home
