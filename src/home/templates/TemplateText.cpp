/*
 * Lays out and draws the text of the picture backgrounds on a grid 1080 units wide, where u is the
 * number of device pixels per unit. QuoteLayout wraps the author first, because the author's
 * height decides how far the quote's box moves up, then fits the quote into that box and places
 * the author under it. Fitting and wrapping both go through TextBlock::LayOut, which breaks the
 * lines and measures them. Drawing only replays the finished layout, so a changed text, style or
 * size needs a new QuoteLayout.
 */
#include "TemplateText.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QTextLine>

#include <algorithm>
#include <cmath>

using namespace Qt::StringLiterals;

namespace home {

namespace {

// The line break belongs to the separator, so a dash inside a line does not start an author.
const QString AuthorSeparator = u"\n— "_s;

// A Text item's pixel sizes are whole: the grid's sizes are rounded to the nearest pixel.
int WholePixels(qreal size)
{
    // A pixel size must be above zero for QFont, so 0.3 becomes 1 and not 0.
    return std::max(1, qRound(size));
}

} // namespace

QuoteParts QuoteParts::Split(const QString& mainText)
{
    // The last separator counts: "A\n— B\n— C" gives the quote "A\n— B" and the author "C".
    const qsizetype cut = mainText.lastIndexOf(AuthorSeparator);
    if (cut < 0)
        return {mainText.trimmed(), {}};
    return {mainText.left(cut).trimmed(), mainText.mid(cut + AuthorSeparator.size()).trimmed()};
}

QFont TextFont::At(qreal u) const
{
    QFont font(family);
    font.setPixelSize(WholePixels(pixelSize * u));
    font.setBold(bold);
    font.setItalic(italic);
    if (letterSpacing > 0)
        font.setLetterSpacing(QFont::AbsoluteSpacing, letterSpacing * u);
    // Unhinted outlines scale evenly, so a thumbnail breaks its lines where the picture does.
    font.setHintingPreference(QFont::PreferNoHinting);
    return font;
}

std::shared_ptr<QTextLayout> TextBlock::LayOut(const QString& text, const QFont& font, qreal width,
                                               qreal lineHeight, int maximumLines, qreal* height,
                                               qreal* widest, qreal* inked)
{
    // A text layout is one paragraph: it breaks a line at a line separator, and draws a
    // newline as nothing at all. The quote's own line breaks are newlines, one character
    // each like the separator, so the positions in the text stay the same.
    QString lines = text;
    lines.replace(u'\n', QChar::LineSeparator);
    auto layout = std::make_shared<QTextLayout>(lines, font);
    QTextOption option(Qt::AlignHCenter);
    option.setWrapMode(QTextOption::WordWrap);
    option.setUseDesignMetrics(true);
    layout->setTextOption(option);
    layout->setCacheEnabled(true);
    qreal y = 0;
    qreal longest = 0;
    qreal lastExtra = 0;
    layout->beginLayout();
    // A limit of zero or less means no limit; the loop then ends when createLine() finds no text
    // left.
    for (int n = 0; maximumLines <= 0 || n < maximumLines; ++n) {
        QTextLine line = layout->createLine();
        if (!line.isValid())
            break;
        // Setting the width is what breaks the line, so it comes before the height and natural
        // width are read.
        line.setLineWidth(width);
        // A taller line keeps its glyphs in the middle of its height.
        line.setPosition(QPointF(0, y + line.height() * (lineHeight - 1) / 2));
        y += line.height() * lineHeight;
        lastExtra = line.height() * (lineHeight - 1);
        longest = std::max(longest, line.naturalTextWidth());
    }
    layout->endLayout();
    *height = y;
    *widest = longest;
    if (inked)
        *inked = y - lastExtra;
    return layout;
}

TextBlock TextBlock::Fit(const QString& text, const QFont& font, const QRectF& box,
                         int minimumPixelSize, qreal lineHeight)
{
    const int largest = std::max(1, font.pixelSize());
    // Keeps low at or under high even when the minimum is larger than the font's own size.
    int low = std::min(std::max(1, minimumPixelSize), largest);
    int high = largest;
    // Width is tested as well as height because word wrap leaves a word wider than the box
    // unbroken, and only a smaller size brings it in.
    const auto fits = [&](int size) {
        QFont sized = font;
        sized.setPixelSize(size);
        qreal height = 0;
        qreal widest = 0;
        qreal inked = 0;
        LayOut(text, sized, box.width(), lineHeight, 0, &height, &widest, &inked);
        // The space under the last line may run past the box, as it does for a Text item.
        return inked <= box.height() + 0.01 && widest <= box.width() + 0.01;
    };
    // The largest size that fits; the smallest allowed when none does.
    if (fits(high)) {
        low = high;
    } else {
        // high has always failed the test, while low has passed it or is the untested minimum.
        // From 20 and 60 the first try is 40; if that fits, the next is 50. The search stops when
        // the two are neighbours.
        while (high - low > 1) {
            const int middle = (low + high) / 2;
            if (fits(middle))
                low = middle;
            else
                high = middle;
        }
    }
    // The trial layouts are gone with their calls, so the chosen size is laid out once more to be
    // kept.
    QFont sized = font;
    sized.setPixelSize(low);
    TextBlock block;
    qreal widest = 0;
    block.m_layout =
        LayOut(text, sized, box.width(), lineHeight, 0, &block.m_contentHeight, &widest);
    block.m_width = box.width();
    return block;
}

TextBlock TextBlock::Wrap(const QString& text, const QFont& font, qreal width, int maximumLines)
{
    TextBlock block;
    block.m_width = width;
    qreal widest = 0;
    auto layout = LayOut(text, font, width, 1.0, maximumLines, &block.m_contentHeight, &widest);
    const int count = layout->lineCount();
    if (count > 0) {
        const QTextLine last = layout->lineAt(count - 1);
        // Positions in the layout are also positions in `text`, so a last line that ends before
        // the text does means something was cut off.
        const int rest = last.textStart() + last.textLength();
        if (rest < text.size()) {
            // More than fits: the last line ends in an ellipsis.
            const QString tail =
                QFontMetricsF(font).elidedText(text.mid(last.textStart()), Qt::ElideRight, width);
            // The lines before the last keep their text; only the last is replaced by the whole
            // remainder, shortened to the width.
            layout = LayOut(text.left(last.textStart()) + tail, font, width, 1.0, maximumLines,
                            &block.m_contentHeight, &widest);
        }
    }
    block.m_layout = std::move(layout);
    return block;
}

int TextBlock::pixelSize() const
{
    return m_layout ? m_layout->font().pixelSize() : 0;
}

QList<int> TextBlock::LineStarts() const
{
    QList<int> starts;
    for (int i = 0; m_layout && i < m_layout->lineCount(); ++i)
        starts.append(m_layout->lineAt(i).textStart());
    return starts;
}

void TextBlock::Draw(QPainter& painter, qreal x, qreal top, const QColor& color,
                     qreal opacity) const
{
    if (isEmpty())
        return;
    painter.save();
    // Multiplying keeps a fade the caller has already set on the painter.
    painter.setOpacity(painter.opacity() * opacity);
    painter.setPen(color);
    m_layout->draw(&painter, QPointF(x, top));
    painter.restore();
}

QuoteLayout::QuoteLayout(const QuoteParts& parts, const QuoteStyle& style, qreal u, qreal width)
    : m_gap(style.gap * u)
{
    const qreal left = style.x * u;
    const qreal boxWidth = width - 2 * left;
    if (!parts.author.isEmpty()) {
        const QString author = style.authorUpper ? parts.author.toUpper() : u"— "_s + parts.author;
        m_author = TextBlock::Wrap(author, style.authorFont.At(u), boxWidth, 2);
    }
    // Half of what the author adds: for an author 40 high and a gap of 20 the box rises by 30.
    // Around a centre of 500, a quote 200 high then runs from 370 to 570 and the author from 590
    // to 630, so the pair is centred on 500 again.
    const qreal lift = hasAuthor() ? (m_author.contentHeight() + m_gap) / 2 : 0;
    const qreal boxHeight = style.height * u;
    m_box = QRectF(left, style.centreY * u - boxHeight / 2 - lift, boxWidth, boxHeight);
    // The minimum scales with the picture but stops at 6 pixels: 24 units at u = 0.1 would be 2.4
    // and become 6.
    m_quote =
        TextBlock::Fit(parts.quote, style.quoteFont.At(u), m_box,
                       WholePixels(std::max(6.0, style.minimumPixelSize * u)), style.lineHeight);
    m_authorTop = m_box.y() + (m_box.height() + m_quote.contentHeight()) / 2 + m_gap;
}

void QuoteLayout::DrawQuote(QPainter& painter, const QColor& color, qreal opacity) const
{
    m_quote.Draw(painter, m_box.x(), quoteTop(), color, opacity);
}

void QuoteLayout::DrawAuthor(QPainter& painter, const QColor& color, qreal opacity) const
{
    m_author.Draw(painter, m_box.x(), m_authorTop, color, opacity);
}

void DrawMark(QPainter& painter, const QSizeF& size, const TextFont& font, qreal bottomMargin,
              const QColor& color, qreal opacity)
{
    const qreal u = size.width() / 1080;
    const QString mark = u"TOVI"_s;
    // No line width is set, so the mark stays on one line, and it is measured only after
    // endLayout().
    QTextLayout layout(mark, font.At(u));
    QTextOption option;
    option.setUseDesignMetrics(true);
    layout.setTextOption(option);
    layout.beginLayout();
    QTextLine line = layout.createLine();
    layout.endLayout();
    if (!line.isValid())
        return;
    const QPointF at((size.width() - line.naturalTextWidth()) / 2,
                     size.height() - bottomMargin * u - line.height());
    painter.save();
    painter.setOpacity(painter.opacity() * opacity);
    painter.setPen(color);
    layout.draw(&painter, at);
    painter.restore();
}

// Keeps the fraction of a scaled sine. floor() rounds down, not towards zero, so negative values
// stay in range too: -3.25 gives 0.75.
qreal HashNoise(double n, double factor, double offset)
{
    const double x = std::sin(n * factor + offset) * 43758.5453;
    return x - std::floor(x);
}

} // namespace home
