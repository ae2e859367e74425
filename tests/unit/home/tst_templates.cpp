// The painted picture backgrounds: the quote and author split, text fitted to its box, the
// catalogue and what each painter draws, at the saved size and as a thumbnail.

#include "PictureChecks.h"
#include "home/TemplatePrefab.h"
#include "home/templates/TemplateCatalog.h"
#include "home/templates/TemplateText.h"

#include <QPainter>
#include <QTest>

using namespace Qt::StringLiterals;
using home::QuoteParts;
using home::TemplateCatalog;
using home::TextBlock;

namespace {

// Shared by the split, drawing and layout tests. The line break followed by an em dash is what
// marks the author, so both must stay; the text must also be long enough to wrap in Card's box.
const QString WithAuthor =
    u"Răbdarea este amară, dar rodul ei este dulce.\n— Jean-Jacques Rousseau"_s;

// A serif quote in a box like the gold card's.
const home::QuoteStyle Card{
    .x = 150,
    .centreY = 540,
    .height = 620,
    .quoteFont = {home::TemplateFont_Serif, 78},
    .minimumPixelSize = 30,
    .authorFont = {.family = home::TemplateFont_Sans, .pixelSize = 26, .letterSpacing = 6},
    .gap = 44,
    .authorUpper = true,
};

} // namespace

class TestTemplates : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void splitsTheAuthorOffAtTheLastDash_data()
    {
        QTest::addColumn<QString>("mainText");
        QTest::addColumn<QString>("quote");
        QTest::addColumn<QString>("author");
        // With no dash line the whole text is the quote and the author is empty.
        QTest::newRow("no author")
            << u"Cine se scoală de dimineață."_s << u"Cine se scoală de dimineață."_s << QString();
        QTest::newRow("author") << WithAuthor << u"Răbdarea este amară, dar rodul ei este dulce."_s
                                << u"Jean-Jacques Rousseau"_s;
        // Only the last dash line is cut off, so an earlier one stays in the quote: "A\n— B\n— C"
        // gives "A\n— B" and "C".
        QTest::newRow("the last dash") << u"A\n— B\n— C"_s << u"A\n— B"_s << u"C"_s;
        QTest::newRow("spaces trimmed") << u"  A  \n—   B  "_s << u"A"_s << u"B"_s;
        // A dash counts only at the start of a line; here it is part of the quote.
        QTest::newRow("a dash inside a line") << u"A — B"_s << u"A — B"_s << QString();
        // The dash line is removed from the quote even when it names nobody.
        QTest::newRow("nothing after the dash") << u"A\n— "_s << u"A"_s << QString();
    }
    void splitsTheAuthorOffAtTheLastDash()
    {
        QFETCH(QString, mainText);
        QFETCH(QString, quote);
        QFETCH(QString, author);
        const QuoteParts parts = QuoteParts::Split(mainText);
        QCOMPARE(parts.quote, quote);
        QCOMPARE(parts.author, author);
    }

    void quoteShrinksToFitItsBox_data()
    {
        // The expected size is a word, not a number, because the exact size for 40 words depends
        // on the font in use.
        QTest::addColumn<int>("words");
        QTest::addColumn<QString>("size"); // "largest", "between" or "smallest"
        QTest::newRow("short") << 3 << u"largest"_s;
        QTest::newRow("long") << 40 << u"between"_s;
        QTest::newRow("far too long") << 600 << u"smallest"_s;
    }
    void quoteShrinksToFitItsBox()
    {
        QFETCH(int, words);
        QFETCH(QString, size);
        QStringList text;
        for (int i = 0; i < words; ++i)
            text.append(u"cuvânt"_s);
        const QRectF box(0, 0, 780, 620);
        QFont font(home::TemplateFont_Serif);
        font.setPixelSize(78);
        const TextBlock block = TextBlock::Fit(text.join(u' '), font, box, 30, 1.25);
        if (size == u"largest")
            QCOMPARE(block.pixelSize(), 78);
        else if (size == u"smallest")
            QCOMPARE(block.pixelSize(), 30);
        else
            QVERIFY2(block.pixelSize() > 30 && block.pixelSize() < 78,
                     qPrintable(QString::number(block.pixelSize())));
        // At 30 pixels the text may still be taller than the box, since the size stops there, so
        // the height is checked only for the other rows.
        if (size != u"smallest") {
            // Only the space under the last line may run past the box.
            const qreal lastLineSpace = block.contentHeight() / block.LineStarts().size() * 0.2;
            // With five lines in a height of 640, a line takes 128 and the allowance is 25.6, so
            // 614.4 is compared with 620 and passes.
            QVERIFY2(block.contentHeight() - lastLineSpace <= box.height(),
                     qPrintable(QString::number(block.contentHeight())));
        }
    }

    // A quote's own line break starts a new line on the picture, as on the home page, rather
    // than gluing the words on either side of it ("toate;Ce").
    void lineBreaksOfTheQuoteAreKept_data()
    {
        QTest::addColumn<QString>("how");
        QTest::newRow("fitted") << u"fit"_s;
        QTest::newRow("wrapped") << u"wrap"_s;
    }
    void lineBreaksOfTheQuoteAreKept()
    {
        QFETCH(QString, how);
        const QString text = u"Toate-s vechi și nouă toate;\nCe e rău și ce e bine"_s;
        QFont font(home::TemplateFont_Serif);
        font.setPixelSize(30);
        // Wide enough for the whole text on one line.
        const qreal width = 4000;
        const TextBlock block = how == u"fit"_s
                                    ? TextBlock::Fit(text, font, QRectF(0, 0, width, 600), 30, 1.25)
                                    : TextBlock::Wrap(text, font, width, 0);
        QCOMPARE(block.LineStarts(), (QList<int>{0, int(text.indexOf(u"Ce e"_s))}));
    }

    void authorKeepsToTwoLines()
    {
        QFont font(home::TemplateFont_Sans);
        font.setPixelSize(26);
        // A name that fits on one line gives the height of a single line, the unit for the check
        // below.
        const TextBlock one = TextBlock::Wrap(u"Seneca"_s, font, 300, 2);
        const QString longName = u"Lucius Annaeus Seneca cel Tânăr, filozof stoic din Cordoba"_s;
        const TextBlock block = TextBlock::Wrap(longName, font, 300, 2);
        QCOMPARE(block.LineStarts().size(), 2);
        QCOMPARE(block.contentHeight(), 2 * one.contentHeight());
        // A limit of 0 means no limit. It also proves that the name needs more than two lines, so
        // the limit of 2 really cut it.
        QVERIFY(TextBlock::Wrap(longName, font, 300, 0).LineStarts().size() > 2);
    }

    void catalogueOffersTheTemplatesInOrder()
    {
        // The order matters because Render takes a position in the catalogue as its id.
        QCOMPARE(TemplateCatalog::Names(), (QStringList{u"Aur"_s, u"Zori"_s, u"Mare"_s, u"Hârtie"_s,
                                                        u"Geometric"_s, u"Pădure"_s}));
        QCOMPARE(TemplateCatalog::Count(), home::TemplatePrefab::Count);
    }

    void everyTemplateDrawsAPictureOfItsOwn()
    {
        const QSize size(540, 540);
        QList<QImage> pictures;
        // Each picture is compared with those drawn before it, so every pair is compared once.
        for (int id = 0; id < TemplateCatalog::Count(); ++id) {
            const QImage picture = TemplateCatalog::Render(id, WithAuthor, size);
            QCOMPARE(picture.size(), size);
            // A blank or nearly flat picture would have far fewer colours.
            QVERIFY2(DistinctColours(picture) > 50, qPrintable(QString::number(id)));
            for (const QImage& other : pictures)
                QVERIFY2(picture != other, qPrintable(QString::number(id)));
            // The quote is on it: the same background with another quote differs.
            QVERIFY(picture != TemplateCatalog::Render(id, u"Altceva."_s, size));
            // Added after the comparisons, or the picture would be compared with itself.
            pictures.append(picture);
        }
        // Past either end of the list: the first template.
        QCOMPARE(TemplateCatalog::Render(-1, WithAuthor, size), pictures.front());
        // Count() is one past the last id, and it too gives the first template, not the nearest
        // one.
        QCOMPARE(TemplateCatalog::Render(TemplateCatalog::Count(), WithAuthor, size),
                 pictures.front());
    }

    // Painted in a part of a larger surface (a thumbnail in a row, a clipped preview), a
    // template touches nothing outside its square or outside the clip it was given.
    void everyTemplateStaysInsideItsSquareAndClip_data()
    {
        QTest::addColumn<int>("id");
        QTest::addColumn<bool>("clipped");
        QTest::addColumn<double>("laidOut");
        for (int id = 0; id < TemplateCatalog::Count(); ++id) {
            const QString name = TemplateCatalog::Names().at(id);
            QTest::addRow("%s in its square", qPrintable(name)) << id << false << 300.0;
            QTest::addRow("%s in a clip", qPrintable(name)) << id << true << 300.0;
            QTest::addRow("%s laid out large, scaled down", qPrintable(name))
                << id << false << 1080.0;
        }
    }
    void everyTemplateStaysInsideItsSquareAndClip()
    {
        QFETCH(int, id);
        QFETCH(bool, clipped);
        QFETCH(double, laidOut);
        const QColor outside(0xFF, 0x00, 0xFF);
        QImage canvas(QSize(500, 500), QImage::Format_RGB32);
        canvas.fill(outside);
        const QRect square(100, 100, 300, 300);
        const QRect clip = clipped ? QRect(150, 120, 200, 200) : square;
        {
            QPainter painter(&canvas);
            if (clipped)
                painter.setClipRect(clip);
            painter.translate(square.topLeft());
            // As the layouts' view draws it: laid out at one width, scaled to its own.
            const double scale = square.width() / laidOut;
            painter.scale(scale, scale);
            TemplateCatalog::Paint(painter, id, QSizeF(laidOut, square.height() / scale),
                                   WithAuthor);
        }
        int touched = 0;
        for (int y = 0; y < canvas.height(); ++y) {
            for (int x = 0; x < canvas.width(); ++x) {
                if (!clip.contains(x, y) && canvas.pixelColor(x, y) != outside)
                    ++touched;
            }
        }
        QCOMPARE(touched, 0);
    }

    // A thumbnail is the saved picture made small: its lines break at the same words.
    void smallCopyBreaksItsLinesLikeThePicture_data()
    {
        // Widths to compare with the 1080 wide picture, both below and above half its size.
        QTest::addColumn<int>("width");
        QTest::newRow("preview") << 540;
        QTest::newRow("thumbnail") << 330;
        QTest::newRow("large preview") << 720;
    }
    void smallCopyBreaksItsLinesLikeThePicture()
    {
        QFETCH(int, width);
        const QuoteParts parts = QuoteParts::Split(WithAuthor);
        const home::QuoteLayout picture(parts, Card, 1.0, 1080);
        // Card is measured for a width of 1080, so the scale is width / 1080.0, about 0.31 for
        // 330. The divisor must be a double: whole-number division would give 0.
        const home::QuoteLayout small(parts, Card, width / 1080.0, width);
        QCOMPARE(small.quote().LineStarts(), picture.quote().LineStarts());
        // A quote on a single line would make the comparison above pass without proving anything.
        QVERIFY(picture.quote().LineStarts().size() > 1);
        // Everything else scales with it.
        QVERIFY(qAbs(small.quoteTop() * 1080 / width - picture.quoteTop()) < 8);
        // The small position is scaled back up before comparing. At width 330 the factor is about
        // 3.3, so a difference of 8 allows roughly 2.4 pixels in the thumbnail.
        QVERIFY(qAbs(small.authorTop() * 1080 / width - picture.authorTop()) < 8);
    }
};

// Measuring and drawing text needs a GUI application object, which this main creates.
QTEST_MAIN(TestTemplates)
#include "tst_templates.moc"
