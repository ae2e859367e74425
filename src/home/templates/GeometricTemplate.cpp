/*
 * Paints a card from back to front: a vertical blue gradient, four passes of lattice triangles,
 * then the quote, a small gold marker and the author. Triangles runs once per kind and repeats the
 * same noise-driven choice for each cell, so a cell lands in at most one of the four paths.
 * Lengths are multiples of u, one unit of a 1080-wide grid, so the pattern scales with the width.
 * QuoteLayout has to be built before the marker, whose position comes from where the author ended
 * up.
 */
#include "GeometricTemplate.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <array>
#include <cmath>

namespace home {

namespace {

const QColor Gold(0xE3, 0xB6, 0x5E);

const QuoteStyle Style{
    .x = 150,
    .centreY = 540,
    .height = 560,
    .quoteFont = {.family = TemplateFont_Sans, .pixelSize = 68, .bold = true},
    .minimumPixelSize = 27,
    .authorFont = {.family = TemplateFont_Sans, .pixelSize = 25, .letterSpacing = 6},
    .gap = 66,
    .authorUpper = true,
};

// Fixed pseudo-random numbers, so the pattern is identical at every size.
qreal Noise(int n)
{
    return HashNoise(n, 78.233, 12.9898);
}

// The kinds of triangle, drawn in this order: faint facets, brighter facets, gold outlines
// and solid gold.
enum Kind { SolidGold, GoldOutline, Facet, FaintFacet };

// Triangles of one kind for both corners, on an equilateral lattice. Nearer the corner they
// are denser and more often gold; further out they thin into faint blue facets.
QPainterPath Triangles(Kind kind, qreal w, qreal h, qreal u)
{
    const qreal c = 80 * u;
    // An equilateral triangle is about 0.866 of its side high, so a side of 80 units gives rows
    // about 69.3 units apart.
    const qreal rise = c * 0.866;
    const qreal inset = 4 * u;
    // The distance from the corner, as x + y in triangle sides, at which t passes 1 and cells are
    // dropped.
    constexpr qreal reach = 5;
    QPainterPath path;
    for (int r = 0; r < 7; ++r) {
        for (int k = 0; k < 14; ++k) {
            // The factor 14 matches the column count, so each cell has its own index into the
            // noise.
            const int n = r * 14 + k;
            // Columns step by half a side because upright and inverted triangles interlock; the
            // first column is centred on the left edge.
            const qreal x0 = (k - 1) * c / 2;
            const qreal y0 = r * rise;
            const qreal y1 = y0 + rise;
            const std::array<QPointF, 3> points =
                (k + r) % 2 == 0 ? std::array<QPointF, 3>{QPointF(x0, y1), QPointF(x0 + c, y1),
                                                          QPointF(x0 + c / 2, y0)}
                                 : std::array<QPointF, 3>{QPointF(x0, y0), QPointF(x0 + c, y0),
                                                          QPointF(x0 + c / 2, y1)};
            const QPointF g = (points[0] + points[1] + points[2]) / 3;
            // Noise moves the cut-off by up to 1.4 sides, which makes the cluster's edge ragged.
            // In row 0, k = 2 has its centroid at about (80, 46) units, so with noise 0.5 t is
            // (1.58 + 0.7) / 5, or 0.46.
            const qreal t = ((g.x() + g.y()) / c + Noise(n) * 1.4) / reach;
            if (g.x() < 0 || t > 1)
                continue;
            // Cell indexes stop at 97, so the offset of 300 draws a number not already used for
            // the ragged edge.
            const qreal pick = Noise(n + 300);
            // The tests are cumulative, so their order matters. Solid gold takes 0.54 of the range
            // at t = 0 and 0.14 at t = 1, and Facet takes what is left below 0.66. FaintFacet and
            // GoldOutline keep fixed shares of 0.2 and 0.14.
            const Kind picked = pick < 0.14 + 0.4 * (1 - t) ? SolidGold
                                : pick < 0.66               ? Facet
                                : pick < 0.86               ? FaintFacet
                                                            : GoldOutline;
            if (picked != kind)
                continue;
            for (int corner = 0; corner < 2; ++corner) {
                for (int i = 0; i < 3; ++i) {
                    // Each vertex is pulled towards the centroid to leave an even seam.
                    const QPointF q = points[i];
                    const qreal length = std::hypot(q.x() - g.x(), q.y() - g.y());
                    // A vertex is twice as far from the centroid as an edge is, so moving it by 2
                    // * inset moves the edges in by inset, leaving 8 units between neighbours.
                    QPointF v = q + (g - q) * (inset * 2 / length);
                    if (corner == 1)
                        v = QPointF(w - v.x(), h - v.y());
                    if (i == 0)
                        path.moveTo(v);
                    else
                        path.lineTo(v);
                }
                path.closeSubpath();
            }
        }
    }
    return path;
}

} // namespace

void GeometricTemplate::Paint(QPainter& painter, const QSizeF& size, const QuoteParts& parts) const
{
    const qreal w = size.width();
    const qreal h = size.height();
    const qreal u = w / 1080;
    FillVertically(painter, size, {{0, QColor(0x0C, 0x14, 0x30)}, {1, QColor(0x14, 0x22, 0x50)}});

    painter.fillPath(Triangles(FaintFacet, w, h, u), QColor(0x1A, 0x28, 0x59));
    painter.fillPath(Triangles(Facet, w, h, u), QColor(0x22, 0x33, 0x6E));
    painter.strokePath(
        Triangles(GoldOutline, w, h, u),
        QPen(Gold, std::max(1.0, 2 * u), Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
    // The gradient spans the whole card rather than each triangle, so the top left cluster is
    // lighter than the bottom right one.
    QLinearGradient shine(0, 0, w, h);
    shine.setColorAt(0, QColor(0xF2, 0xD0, 0x88));
    shine.setColorAt(1, QColor(0xC8, 0x96, 0x40));
    painter.fillPath(Triangles(SolidGold, w, h, u), shine);

    const QuoteLayout text(parts, Style, u, w);
    text.DrawQuote(painter, Qt::white);
    if (text.hasAuthor()) {
        // A small gold triangle between the quote and its author.
        const QPointF top(w / 2 - 11 * u, text.authorTop() - text.gap() / 2 - 7 * u);
        // The marker points down, 22 units wide and 14 high; starting 7 above the middle of the
        // gap centres it there.
        QPainterPath mark(top);
        mark.lineTo(top + QPointF(22 * u, 0));
        mark.lineTo(top + QPointF(11 * u, 14 * u));
        mark.closeSubpath();
        painter.fillPath(mark, Gold);
    }
    text.DrawAuthor(painter, Gold);
    DrawMark(painter, size, {.family = TemplateFont_Sans, .pixelSize = 18, .letterSpacing = 9}, 48,
             Qt::white, 0.4);
}

} // namespace home
