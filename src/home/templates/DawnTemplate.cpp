/*
 * Paints the sunrise from back to front: sky gradient, halo rings, striped sun, then the quote,
 * its author and the mark. Lengths are multiplied by `u`, the width over 1080, so the drawing
 * scales with the width, while the sun's centre follows the height too.
 */
#include "DawnTemplate.h"

#include <QLinearGradient>
#include <QPainter>

#include <algorithm>

namespace home {

namespace {

const QuoteStyle Style{
    .x = 140,
    .centreY = 420,
    .height = 540,
    .quoteFont = {.family = TemplateFont_Serif, .pixelSize = 72, .bold = true},
    .minimumPixelSize = 28,
    .authorFont = {.family = TemplateFont_Serif, .pixelSize = 34, .italic = true},
    .gap = 36,
};

// The sun's bands as [top, height], in fractions of its radius: thinner towards the horizon.
constexpr qreal Bands[][2] = {{0, 0.56}, {0.6, 0.14}, {0.775, 0.085}, {0.89, 0.05}, {0.965, 0.035}};

} // namespace

void DawnTemplate::Paint(QPainter& painter, const QSizeF& size, const QuoteParts& parts) const
{
    const qreal w = size.width();
    const qreal h = size.height();
    const qreal u = w / 1080;
    FillVertically(painter, size,
                   {{0.0, QColor(0xFF, 0xF3, 0xDF)},
                    {0.45, QColor(0xFB, 0xD9, 0xB4)},
                    {0.8, QColor(0xF5, 0xB1, 0x93)},
                    {1.0, QColor(0xEC, 0x8F, 0x86)}});

    // The centre lies 2% of the height below the bottom edge: at 1080 x 1080 it is at y 1101.6,
    // and the sun's top at 781.6.
    const QPointF sun(w / 2, h * 1.02);
    // Halo rings around the sun, fainter further out.
    const qreal rings[] = {430, 560, 700};
    for (int i = 0; i < 3; ++i) {
        painter.save();
        // Gives opacities 0.32, 0.24 and 0.16 from the inner ring to the outer.
        painter.setOpacity(0.32 - i * 0.08);
        DrawDisc(painter, sun, rings[i] * u, Qt::transparent, Qt::white, std::max(1.0, 2 * u));
        painter.restore();
    }

    const qreal r = 320 * u;
    // The gradient spans the whole disc, but the bands end at its centre, so just its upper half
    // is seen.
    QLinearGradient light(0, sun.y() - r, 0, sun.y() + r);
    light.setColorAt(0, QColor(0xFF, 0xE6, 0xA6));
    light.setColorAt(0.5, QColor(0xFF, 0xB9, 0x8A));
    painter.save();
    painter.setPen(Qt::NoPen);
    painter.setBrush(light);
    for (const auto& band : Bands) {
        painter.save();
        // Each band is the same disc seen through a strip. At `u` = 1 the second strip runs from
        // 192 to 236.8 below the sun's top. The inner save and restore drop the clip each time;
        // otherwise the next strip would intersect the last one and leave nothing.
        painter.setClipRect(QRectF(0, sun.y() - r + band[0] * r, w, band[1] * r),
                            Qt::IntersectClip);
        painter.drawEllipse(sun, r, r);
        painter.restore();
    }
    painter.restore();

    const QuoteLayout text(parts, Style, u, w);
    text.DrawQuote(painter, QColor(0x3A, 0x1F, 0x2D));
    text.DrawAuthor(painter, QColor(0x8A, 0x4B, 0x4E));
    // Sits in the sun's unbroken crown, clear of the stripes.
    DrawMark(painter, size,
             {.family = TemplateFont_Sans, .pixelSize = 18, .bold = true, .letterSpacing = 9}, 176,
             QColor(0x9A, 0x4F, 0x3E), 0.55);
}

} // namespace home
