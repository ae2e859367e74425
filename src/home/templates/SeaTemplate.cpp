/*
 * Fills the card with a diagonal gradient, lays translucent discs over it and sets the quote, a
 * rounded rule and the author on top. Disc positions and text measures are all on a 1080-wide grid
 * and scaled by u. The rule's place depends on the finished QuoteLayout, and it is left out when
 * there is no author.
 */
#include "SeaTemplate.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>

namespace home {

namespace {

const QColor Aqua(0x8F, 0xE3, 0xD9);

// A centre of 518.4 is 0.48 of the grid, so the box runs from 218.4 to 818.4 before an author
// lifts it.
const QuoteStyle Style{
    .x = 140,
    .centreY = 518.4,
    .height = 600,
    .quoteFont = {TemplateFont_Sans, 70},
    .minimumPixelSize = 28,
    .authorFont = {.family = TemplateFont_Sans, .pixelSize = 24, .bold = true, .letterSpacing = 5},
    .gap = 64,
    .authorUpper = true,
};

// [centre x, centre y, radius, fill opacity, ring opacity], on the 1080 grid.
constexpr qreal Discs[][5] = {
    {930, 150, 360, 0.07, 0.0},   {700, 40, 210, 0.05, 0.16}, {150, 950, 330, 0.06, 0.0},
    {290, 1010, 160, 0.04, 0.14}, {960, 900, 150, 0.0, 0.22}, {1010, 800, 70, 0.08, 0.0},
    {110, 170, 90, 0.0, 0.2},     {190, 90, 40, 0.09, 0.0},
};

QColor Foam(qreal alpha)
{
    return QColor::fromRgbF(0.75f, 1.0f, 0.97f, float(alpha));
}

} // namespace

void SeaTemplate::Paint(QPainter& painter, const QSizeF& size, const QuoteParts& parts) const
{
    const qreal w = size.width();
    const qreal h = size.height();
    const qreal u = w / 1080;
    QLinearGradient deep(0, 0, w, h);
    deep.setColorAt(0.0, QColor(0x0A, 0x17, 0x33));
    deep.setColorAt(0.55, QColor(0x0D, 0x3A, 0x5C));
    deep.setColorAt(1.0, QColor(0x0F, 0x75, 0x76));
    painter.fillRect(QRectF(0, 0, w, h), deep);

    // Later discs lie over earlier ones, and a zero opacity makes that fill or ring transparent.
    // At a width of 540 the first disc has its centre at (465, 75) and a radius of 180, so it runs
    // off the right edge.
    for (const auto& disc : Discs)
        DrawDisc(painter, QPointF(disc[0] * u, disc[1] * u), disc[2] * u, Foam(disc[3]),
                 Foam(disc[4]), std::max(1.0, 2 * u));

    const QuoteLayout text(parts, Style, u, w);
    text.DrawQuote(painter, Qt::white);
    if (text.hasAuthor()) {
        // Short aqua rule between the quote and its author.
        const qreal thick = std::max(1.0, 3 * u);
        QPainterPath rule;
        rule.addRoundedRect(
            QRectF(w / 2 - 32 * u, text.authorTop() - text.gap() / 2 - thick / 2, 64 * u, thick),
            thick / 2, thick / 2);
        painter.fillPath(rule, Aqua);
    }
    text.DrawAuthor(painter, Aqua);
    DrawMark(painter, size, {.family = TemplateFont_Sans, .pixelSize = 18, .letterSpacing = 9}, 48,
             Qt::white, 0.45);
}

} // namespace home
