/*
 * Paints a dark gradient with four leafy sprigs growing in from the edges, then the quote, its
 * author and the mark. Walk is the one source of the geometry: it returns the stems and reports
 * each leaf, and Leaves and Veins run it again for one shade at a time. Those runs must agree, so
 * the leaves' variation comes from numbered noise, not from a running random generator. Stems go
 * first and the leaves cover them.
 */
#include "ForestTemplate.h"

#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>
#include <functional>
#include <numbers>

namespace home {

namespace {

const QColor Vein(0x12, 0x32, 0x22);

const QuoteStyle Style{
    .x = 160,
    .centreY = 540,
    .height = 560,
    .quoteFont = {TemplateFont_Serif, 74},
    .minimumPixelSize = 28,
    .authorFont = {.family = TemplateFont_Serif, .pixelSize = 34, .italic = true},
    .gap = 40,
};

// [base x, base y, direction in degrees, length, bend, leaf length], on the 1080 grid.
constexpr qreal Sprigs[][6] = {
    {1040, -40, 95, 420, 0.07, 110},
    {1120, 40, 170, 380, -0.14, 100},
    {40, 1120, -85, 390, 0.07, 104},
    {-40, 1040, -10, 340, -0.14, 96},
};
constexpr int LeavesPerSprig = 9;

qreal Noise(int n)
{
    return HashNoise(n, 12.9898, 4.1414);
}

struct Leaf {
    int kind; // one of three shades
    QPointF base;
    qreal angle;
    qreal length;
};

// Walks every sprig: `leaf` is called for each leaf, and the stems come back as one path.
QPainterPath Walk(qreal u, const std::function<void(const Leaf&)>& leaf)
{
    QPainterPath stems;
    int si = 0;
    for (const auto& s : Sprigs) {
        const qreal a = s[2] * std::numbers::pi / 180;
        const qreal length = s[3] * u;
        const qreal bend = s[4];
        const qreal dx = std::cos(a);
        const qreal dy = std::sin(a);
        // A point on the stem: straight along the direction, plus a sideways shift growing with
        // the square of `t`. At the tip of the first sprig that shift is 420 * 0.07 = 29.4 grid
        // units.
        const auto at = [&](qreal t) {
            return QPointF(s[0] * u + dx * length * t - dy * bend * length * t * t,
                           s[1] * u + dy * length * t + dx * bend * length * t * t);
        };
        // The direction of the derivative of `at`; the common factor `length` is left out because
        // it does not change the angle.
        const auto heading = [&](qreal t) {
            return std::atan2(dy + 2 * dx * bend * t, dx - 2 * dy * bend * t);
        };
        stems.moveTo(at(0));
        stems.quadTo(at(0.5), at(1));
        for (int i = 0; i < LeavesPerSprig; ++i) {
            // Nine leaves sit at 0.2, 0.3 and so on up to 1.0, leaving the first fifth of the stem
            // bare.
            const qreal t = 0.2 + 0.8 * i / (LeavesPerSprig - 1);
            // Steps of 20 keep the sprigs' noise apart: the largest number used within one is 8 +
            // 7 = 15.
            const int n = si * 20 + i;
            // The last leaf carries on in the stem's direction; the others lean to alternate
            // sides.
            const int side = i == LeavesPerSprig - 1 ? 0 : (i % 2 ? 1 : -1);
            // Leaves shrink towards the tip: before the noise factor, the first sprig's go from
            // 110 * 0.93 = 102.3 at 0.2 to 71.5 at the end.
            leaf({int(std::floor(Noise(n) * 3)), at(t),
                  heading(t) + side * (0.8 + 0.25 * Noise(n + 7)),
                  s[5] * u * (1 - 0.35 * t) * (0.85 + 0.3 * Noise(n + 3))});
        }
        ++si;
    }
    return stems;
}

QPainterPath Leaves(qreal u, int kind)
{
    QPainterPath path;
    Walk(u, [&](const Leaf& leaf) {
        if (leaf.kind != kind)
            return;
        const qreal c = std::cos(leaf.angle);
        const qreal s = std::sin(leaf.angle);
        const qreal l = leaf.length;
        const qreal w = l * 0.34;
        // Leaf coordinates: `f` runs from base to tip, `g` across in units of `w`. The curves do
        // not reach their control points, so a leaf of length 100, with `w` 34, is about 24 wide
        // on each side at its middle.
        const auto pt = [&](qreal f, qreal g) {
            return QPointF(leaf.base.x() + c * l * f - s * w * g,
                           leaf.base.y() + s * l * f + c * w * g);
        };
        path.moveTo(pt(0, 0));
        path.cubicTo(pt(0.25, 1), pt(0.7, 0.9), pt(1, 0));
        path.cubicTo(pt(0.7, -0.9), pt(0.25, -1), pt(0, 0));
        path.closeSubpath();
    });
    return path;
}

// Veins go with their own shade, so a leaf lying on top hides the veins beneath it.
QPainterPath Veins(qreal u, int kind)
{
    QPainterPath path;
    Walk(u, [&](const Leaf& leaf) {
        if (leaf.kind != kind)
            return;
        path.moveTo(leaf.base);
        path.lineTo(leaf.base +
                    QPointF(std::cos(leaf.angle), std::sin(leaf.angle)) * leaf.length * 0.8);
    });
    return path;
}

} // namespace

void ForestTemplate::Paint(QPainter& painter, const QSizeF& size, const QuoteParts& parts) const
{
    const qreal w = size.width();
    const qreal u = w / 1080;
    FillVertically(painter, size, {{0, QColor(0x12, 0x30, 0x1F)}, {1, QColor(0x0A, 0x1F, 0x15)}});

    // At least one pixel: at a width of 270, 2 * `u` would be just 0.5.
    const qreal veinWidth = std::max(1.0, 2 * u);
    painter.strokePath(
        Walk(u, [](const Leaf&) {}),
        QPen(QColor(0x3A, 0x74, 0x50), std::max(1.0, 3 * u), Qt::SolidLine, Qt::RoundCap));
    const QColor shades[] = {QColor(0x24, 0x5A, 0x3B), QColor(0x2F, 0x6D, 0x48),
                             QColor(0x1A, 0x46, 0x30)};
    // Shades are painted in order, so where leaves of different shades overlap, the higher `kind`
    // lies on top.
    for (int kind = 0; kind < 3; ++kind) {
        const QPainterPath leaves = Leaves(u, kind);
        painter.fillPath(leaves, shades[kind]);
        // The darkest shade is outlined, so it still reads against the background.
        if (kind == 2)
            painter.strokePath(leaves, QPen(QColor(0x5E, 0x94, 0x70), std::max(1.0, 2 * u)));
        painter.strokePath(Veins(u, kind), QPen(Vein, veinWidth, Qt::SolidLine, Qt::SquareCap));
    }

    const QuoteLayout text(parts, Style, u, w);
    text.DrawQuote(painter, QColor(0xF3, 0xEB, 0xD3));
    text.DrawAuthor(painter, QColor(0xA9, 0xC9, 0x9B));
    DrawMark(painter, size, {.family = TemplateFont_Sans, .pixelSize = 18, .letterSpacing = 9}, 48,
             QColor(0xF3, 0xEB, 0xD3), 0.4);
}

} // namespace home
