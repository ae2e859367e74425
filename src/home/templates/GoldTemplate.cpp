/*
 * Layers a radial glow, a gold frame, a fainter inner rectangle, corner diamonds and a fading
 * rule, then sets the quote and author over them. Frame and DrawDiamond supply the shapes, scaled
 * by u, one unit of a 1080-wide grid. The frame and its diamonds stay put, while the rule above
 * the quote follows the text, so QuoteLayout is built before that rule is drawn.
 */
#include "GoldTemplate.h"

#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>

#include <algorithm>

namespace home {

namespace {

const QColor Gold(0xD8, 0xB4, 0x6A);

// The quote box is 780 units wide and runs from 230 to 850 down the grid before an author lifts
// it.
const QuoteStyle Style{
    .x = 150,
    .centreY = 540,
    .height = 620,
    .quoteFont = {TemplateFont_Serif, 78},
    .minimumPixelSize = 30,
    .authorFont = {.family = TemplateFont_Sans, .pixelSize = 26, .letterSpacing = 6},
    .gap = 44,
    .authorUpper = true,
};

// The outer frame: straight sides joined by quarter circles bowed in towards the text.
QPainterPath Frame(qreal width, qreal u)
{
    const qreal m = 54 * u;
    const qreal r = 34 * u;
    // Serves as both the right and the bottom edge, so the frame is always square.
    const qreal f = width - m;
    // Each circle is centred on the frame's corner, which makes its arc bow inwards. Angles run
    // anticlockwise while the path goes clockwise round the frame: at u = 1 the top right arc
    // starts at 180 degrees, (992, 54), and ends at (1026, 88), where the next side begins.
    const auto corner = [r](QPainterPath& path, QPointF centre, qreal from) {
        path.arcTo(QRectF(centre.x() - r, centre.y() - r, 2 * r, 2 * r), from, 90);
    };
    QPainterPath path(QPointF(m + r, m));
    path.lineTo(f - r, m);
    corner(path, {f, m}, 180);
    path.lineTo(f, f - r);
    corner(path, {f, f}, 90);
    path.lineTo(m + r, f);
    corner(path, {m, f}, 0);
    path.lineTo(m, m + r);
    corner(path, {m, m}, 270);
    return path;
}

// A square of side `side` standing on its corner.
void DrawDiamond(QPainter& painter, QPointF centre, qreal side, const QColor& fill,
                 const QColor& line = Qt::transparent, qreal lineWidth = 0)
{
    painter.save();
    painter.translate(centre);
    painter.rotate(45);
    painter.setPen(Qt::NoPen);
    painter.setBrush(fill);
    const QRectF square(-side / 2, -side / 2, side, side);
    painter.drawRect(square);
    if (lineWidth > 0) {
        painter.setPen(QPen(line, lineWidth, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin));
        painter.setBrush(Qt::NoBrush);
        // A pen straddles its path, so the outline is drawn half a width further in to keep it
        // within the filled square.
        const qreal in = lineWidth / 2;
        painter.drawRect(square.adjusted(in, in, -in, -in));
    }
    painter.restore();
}

} // namespace

void GoldTemplate::Paint(QPainter& painter, const QSizeF& size, const QuoteParts& parts) const
{
    const qreal w = size.width();
    const qreal h = size.height();
    const qreal u = w / 1080;
    // Lines never get thinner than one pixel, so they stay visible on small pictures.
    const qreal hair = std::max(1.0, 2 * u);

    // A soft glow behind the text keeps the charcoal from looking flat.
    QRadialGradient glow(QPointF(w / 2, h * 0.46), w * 0.72);
    glow.setColorAt(0, QColor(0x26, 0x25, 0x2B));
    glow.setColorAt(1, QColor(0x0F, 0x0F, 0x12));
    painter.fillRect(QRectF(0, 0, w, h), glow);

    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(Gold, hair));
    painter.drawPath(Frame(w, u));

    const qreal inner = std::max(1.0, u);
    // Half the pen width is added so that the line's outer edge, not its middle, lies 76 units in.
    const qreal margin = 76 * u + inner / 2;
    painter.save();
    painter.setOpacity(0.45);
    painter.setPen(QPen(Gold, inner, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin));
    painter.drawRect(QRectF(margin, margin, w - 2 * margin, h - 2 * margin));
    painter.restore();

    // Small diamonds tucked into the frame's corners.
    const qreal c = 54 * u;
    for (const QPointF at :
         {QPointF(c, c), QPointF(w - c, c), QPointF(c, h - c), QPointF(w - c, h - c)})
        DrawDiamond(painter, at, 11 * u, Gold);

    const QuoteLayout text(parts, Style, u, w);

    // Rule with a diamond, sitting just above the first line of the quote.
    const qreal ruleY = text.quoteTop() - 64 * u + 7 * u;
    QLinearGradient fade(w / 2 - 110 * u, 0, w / 2 + 110 * u, 0);
    // The ends are the same gold at zero alpha, so the rule loses strength without changing hue.
    QColor clear = Gold;
    clear.setAlpha(0);
    fade.setColorAt(0, clear);
    fade.setColorAt(0.5, Gold);
    fade.setColorAt(1, clear);
    painter.fillRect(QRectF(w / 2 - 110 * u, ruleY - hair / 2, 220 * u, hair), fade);
    // Drawn after the rule, so the dark fill covers the rule where it crosses the diamond.
    DrawDiamond(painter, QPointF(w / 2, ruleY), 14 * u, QColor(0x15, 0x15, 0x18), Gold, hair);

    text.DrawQuote(painter, Gold);
    text.DrawAuthor(painter, QColor(0xEA, 0xD9, 0xAE), 0.8);
    DrawMark(painter, size, {.family = TemplateFont_Sans, .pixelSize = 18, .letterSpacing = 9}, 96,
             Gold, 0.5);
}

} // namespace home
