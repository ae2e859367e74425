#pragma once

#include <QColor>
#include <QFont>
#include <QRectF>
#include <QString>
#include <QTextLayout>

#include <memory>

class QPainter;

namespace home {

// The bundled families the templates set their text in.
inline const QString TemplateFont_Serif = QStringLiteral("Noto Serif");
inline const QString TemplateFont_Sans = QStringLiteral("Noto Sans");

// A quote as the templates show it: the saying, and the author after the last "\n— ".
struct QuoteParts {
    QString quote;
    QString author;

    static QuoteParts Split(const QString& mainText);
};

// The font of a piece of template text, in pixels of the 1080 grid.
struct TextFont {
    QString family;
    qreal pixelSize = 0;
    bool bold = false;
    bool italic = false;
    qreal letterSpacing = 0;

    // At `u` device pixels per grid unit, in whole pixels as a Text item has them.
    QFont At(qreal u) const;
};

// Centred lines of text laid out once and drawn where the template puts them. Laid out with
// design metrics, so the lines break alike at every size of the picture.
class TextBlock {
public:
    TextBlock() = default;

    // The largest size from `font`'s down to `minimumPixelSize` whose lines fit `box`, like
    // a word-wrapped Text that fits its box; centred in the box both ways.
    static TextBlock Fit(const QString& text, const QFont& font, const QRectF& box,
                         int minimumPixelSize, qreal lineHeight);
    // Word-wrapped to `width` with at most `maximumLines`, the last one elided.
    static TextBlock Wrap(const QString& text, const QFont& font, qreal width, int maximumLines);

    bool isEmpty() const { return !m_layout || m_layout->lineCount() == 0; }
    // The height of the lines, with their line height.
    qreal contentHeight() const { return m_contentHeight; }
    int pixelSize() const;
    // Where each line starts in the text.
    QList<int> LineStarts() const;

    // The lines' block centred horizontally in [x, x + width], its top at `top`.
    void Draw(QPainter& painter, qreal x, qreal top, const QColor& color,
              qreal opacity = 1.0) const;

private:
    static std::shared_ptr<QTextLayout> LayOut(const QString& text, const QFont& font, qreal width,
                                               qreal lineHeight, int maximumLines, qreal* height,
                                               qreal* widest, qreal* inked = nullptr);

    std::shared_ptr<const QTextLayout> m_layout;
    qreal m_width = 0;
    qreal m_contentHeight = 0;
};

// Where a template puts its quote and author, on the 1080 grid.
struct QuoteStyle {
    qreal x = 0;       // the quote box's left edge; it is as far from the right edge
    qreal centreY = 0; // the box's centre with no author under it
    qreal height = 0;
    TextFont quoteFont;
    qreal minimumPixelSize = 0;
    qreal lineHeight = 1.25;
    TextFont authorFont;
    qreal gap = 0;            // between the quote's last line and the author
    bool authorUpper = false; // in capitals, or after a dash
};

// A quote and its author placed as the templates place them: the author under the quote's
// last line, both lifted so that together they sit around the box's centre.
class QuoteLayout {
public:
    QuoteLayout(const QuoteParts& parts, const QuoteStyle& style, qreal u, qreal width);

    bool hasAuthor() const { return !m_author.isEmpty(); }
    // The top of the quote's first line and the bottom of its last one.
    qreal quoteTop() const { return m_box.y() + (m_box.height() - m_quote.contentHeight()) / 2; }
    qreal quoteBottom() const { return quoteTop() + m_quote.contentHeight(); }
    qreal authorTop() const { return m_authorTop; }
    qreal gap() const { return m_gap; }
    const TextBlock& quote() const { return m_quote; }

    void DrawQuote(QPainter& painter, const QColor& color, qreal opacity = 1.0) const;
    void DrawAuthor(QPainter& painter, const QColor& color, qreal opacity = 1.0) const;

private:
    QRectF m_box;
    TextBlock m_quote;
    TextBlock m_author;
    qreal m_gap = 0;
    qreal m_authorTop = 0;
};

// The "TOVI" mark, centred, its line's bottom `bottomMargin` grid units above the edge.
void DrawMark(QPainter& painter, const QSizeF& size, const TextFont& font, qreal bottomMargin,
              const QColor& color, qreal opacity);

// The same fixed pseudo-random numbers in [0, 1) every time, as sin-hash noise with the
// template's own factors.
qreal HashNoise(double n, double factor, double offset);

} // namespace home
