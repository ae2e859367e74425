/*
 * Builds a sheet from a cream gradient, dark and light fibres, specks and a darkened edge, then
 * sets a large quote mark, the quote, a short rule and the author on it. The scatter comes from
 * Noise at fixed indexes, so the same sheet appears on each call. Texture is drawn before the text
 * so that it stays underneath, and QuoteLayout comes before the quote mark and rule, which are
 * placed from its results.
 */
#include "PaperTemplate.h"

#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>

#include <algorithm>
#include <cmath>
#include <numbers>

using namespace Qt::StringLiterals;

namespace home {

namespace {

const QColor Ink(0x4A, 0x31, 0x22);
const QColor Sepia(0xA9, 0x82, 0x5A);

// A centre of 561.6 is 0.52 of the grid, so the box runs from 271.6 to 851.6 before an author
// lifts it.
const QuoteStyle Style{
    .x = 150,
    .centreY = 561.6,
    .height = 580,
    .quoteFont = {.family = TemplateFont_Serif, .pixelSize = 76, .italic = true},
    .minimumPixelSize = 30,
    .authorFont = {.family = TemplateFont_Serif, .pixelSize = 26, .letterSpacing = 5},
    .gap = 70,
    .authorUpper = true,
};

// The same fibres every time, at every size.
qreal Noise(int n)
{
    return HashNoise(n, 91.713, 17.31);
}

// Short curled fibres scattered over the whole sheet.
QPainterPath Fibres(int first, int count, qreal w, qreal h, qreal u)
{
    // Each fibre uses five noise indexes of its own. Starting at 0 and at 1000 uses 1 to 1300 and
    // 5001 to 5450, clear of the specks' 7001 to 7120; overlapping ranges would repeat positions.
    QPainterPath path;
    for (int i = first; i < first + count; ++i) {
        const qreal x = Noise(i * 5 + 1) * w;
        const qreal y = Noise(i * 5 + 2) * h;
        // Half a turn is enough to give a fibre any slope.
        const qreal a = Noise(i * 5 + 3) * std::numbers::pi;
        const qreal length = (12 + 34 * Noise(i * 5 + 4)) * u;
        // The control point is moved sideways from the fibre's middle by up to 0.45 of its length,
        // either way. A length of 40 with noise 0.75 gives a bend of 9, and the curve itself bows
        // by half that, 4.5.
        const qreal bend = (Noise(i * 5 + 5) - 0.5) * length * 0.9;
        const QPointF end(x + std::cos(a) * length, y + std::sin(a) * length);
        const QPointF control((x + end.x()) / 2 - std::sin(a) * bend,
                              (y + end.y()) / 2 + std::cos(a) * bend);
        path.moveTo(x, y);
        path.quadTo(control, end);
    }
    return path;
}

void StrokeFibres(QPainter& painter, const QPainterPath& fibres, QColor colour, qreal width)
{
    painter.strokePath(fibres, QPen(colour, width, Qt::SolidLine, Qt::RoundCap));
}

} // namespace

void PaperTemplate::Paint(QPainter& painter, const QSizeF& size, const QuoteParts& parts) const
{
    const qreal w = size.width();
    const qreal h = size.height();
    const qreal u = w / 1080;
    FillVertically(painter, size, {{0, QColor(0xF7, 0xF0, 0xE1)}, {1, QColor(0xEF, 0xE4, 0xCE)}});

    // Thin strokes get rounded up to a pixel on thumbnails; they fade to match.
    StrokeFibres(painter, Fibres(0, 260, w, h, u),
                 QColor::fromRgbF(0.42f, 0.29f, 0.17f, float(0.1 * std::min(1.0, 1.4 * u))),
                 std::max(1.0, 1.4 * u));
    // A few lighter than the paper, like bits of rag.
    StrokeFibres(painter, Fibres(1000, 90, w, h, u),
                 QColor::fromRgbF(1.0f, 0.99f, 0.97f, float(0.6 * std::min(1.0, 1.6 * u))),
                 std::max(1.0, 1.6 * u));

    painter.save();
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(0x6B, 0x4A, 0x2C));
    painter.setOpacity(0.14);
    for (int i = 0; i < 40; ++i) {
        const qreal side = (2 + 3 * Noise(i * 3 + 7001)) * u;
        painter.drawEllipse(QRectF(Noise(i * 3 + 7002) * w, Noise(i * 3 + 7003) * h, side, side));
    }
    painter.restore();

    // Edges darken a little, as old paper does.
    QRadialGradient aged(QPointF(w / 2, h / 2), w * 0.78);
    // Inside the first stop the colour stays fully transparent, so the sheet is untouched within
    // about 0.23 of the width from its centre.
    aged.setColorAt(0.3, QColor(0x8A, 0x63, 0x36, 0x00));
    aged.setColorAt(1, QColor(0x8A, 0x63, 0x36, 0x38));
    painter.fillRect(QRectF(0, 0, w, h), aged);

    const QuoteLayout text(parts, Style, u, w);

    // Large opening quote mark, sitting over the first line.
    TextBlock::Wrap(u"“"_s, TextFont{TemplateFont_Serif, 220, true}.At(u), w, 1)
        .Draw(painter, 0, text.quoteTop() - 170 * u, Sepia, 0.45);

    text.DrawQuote(painter, Ink);
    if (text.hasAuthor()) {
        // Half the thickness is taken off the rule's top so that it is centred in the gap at any
        // size.
        const qreal thick = std::max(1.0, 2 * u);
        painter.fillRect(
            QRectF(w / 2 - 28 * u, text.authorTop() - text.gap() / 2 - thick / 2, 56 * u, thick),
            Sepia);
    }
    text.DrawAuthor(painter, QColor(0x8A, 0x65, 0x46));
    DrawMark(painter, size, {.family = TemplateFont_Sans, .pixelSize = 18, .letterSpacing = 9}, 52,
             Ink, 0.4);
}

} // namespace home
