/*
 * Shared drawing helpers for the picture backgrounds: a full-size vertical gradient and a disc
 * with an optional outline.
 */
#include "BackgroundTemplate.h"

#include <QLinearGradient>
#include <QPainter>

namespace home {

void BackgroundTemplate::FillVertically(QPainter& painter, const QSizeF& size,
                                        const QGradientStops& stops)
{
    QLinearGradient gradient(0, 0, 0, size.height());
    gradient.setStops(stops);
    painter.fillRect(QRectF(QPointF(0, 0), size), gradient);
}

void BackgroundTemplate::DrawDisc(QPainter& painter, const QPointF& centre, qreal radius,
                                  const QColor& fill, const QColor& line, qreal lineWidth)
{
    painter.save();
    if (fill.alpha() > 0) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(fill);
        painter.drawEllipse(centre, radius, radius);
    }
    if (line.alpha() > 0 && lineWidth > 0) {
        painter.setPen(QPen(line, lineWidth));
        painter.setBrush(Qt::NoBrush);
        // A pen straddles its path, so the path moves in by half the line: radius 100 with a line
        // of 10 is drawn at 95 and covers 90 to 100.
        const qreal r = radius - lineWidth / 2;
        painter.drawEllipse(centre, r, r);
    }
    painter.restore();
}

} // namespace home
