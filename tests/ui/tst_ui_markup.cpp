// Names and quotes that look like markup, on every page and dialog that shows them: the
// user sees the characters as typed or stored, never bold type, an image or a gap.

#include "CommonVariables.h"
#include "LaterRun.h"
#include "StoredFiles.h"
#include "UiHarness.h"
#include "records/Categories.h"
#include "records/FavoritesList.h"
#include "records/PersonalData.h"
#include "records/Quotes.h"

#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;
using core::CommonVariables;
using platform::doubles::MemoryPreferences;
using ui::AppSession;

namespace {

// Stores a quote, category names and a music file name that contain tags, then walks one session
// through the pages and dialogs that show them. At each stop the visible item tree is searched for
// text holding a known fragment, and an item whose format is not plain text is recorded as a
// failure. Failures gather in one list that is checked at the end, so a single run reports every
// stop that went wrong. The stops depend on each other: dialogs are cancelled or closed before the
// walk moves on.
const QString MarkupQuote = u"<b>gras</b> și 3<5 înseamnă &amp; mai mult@— <i>Autor</i>"_s;
const QString ImageCategory = u"<img src=\"poza.png\">"_s;
const QString BoldCategory = u"<b>gras</b>"_s;
// Each test string holds at least one of these. New test data with a different tag needs its
// fragment added, or the scan will not notice it.
const QStringList Fragments{u"<b>"_s, u"<i>"_s, u"<img"_s, u"3<5"_s};

// The visible Text items whose text holds markup, and which of them would render it.
struct Scan {
    // Counts texts with markup whether shown correctly or not, so that zero reveals a page where
    // there was nothing to check.
    int seen = 0;
    QStringList rendered;
};

// Walks the visual tree depth first and adds to the same result throughout.
void scan(QQuickItem* item, Scan& result)
{
    // Opacity is the item's own value and is not inherited, but stopping here skips the whole
    // subtree, so children of a fully transparent parent are not counted.
    if (!item || !item->isVisible() || item->opacity() <= 0.0)
        return;
    if (item->inherits("QQuickText")) {
        const QString text = item->property("text").toString();
        const bool markup = std::any_of(Fragments.begin(), Fragments.end(),
                                        [&](const QString& f) { return text.contains(f); });
        if (markup) {
            ++result.seen;
            // Zero is plain text. A Text item's default is automatic detection, which would render
            // a string with tags, so an item that leaves the format unset is reported too.
            if (item->property("textFormat").toInt() != 0) // Text.PlainText
                result.rendered.append(item->objectName() + u": "_s + text);
        }
    }
    const QList<QQuickItem*> children = item->childItems();
    for (QQuickItem* child : children)
        scan(child, result);
}

// Every name or quote with markup on screen is shown as plain text, and at least one is;
// what is not goes to `failures`.
void checkPlain(AppSession& s, const QString& where, QStringList& failures)
{
    s.Grab();
    Scan result;
    scan(s.Window()->contentItem(), result);
    if (result.seen == 0)
        failures.append(where + u": no text with markup on screen"_s);
    for (const QString& text : std::as_const(result.rendered))
        failures.append(where + u": rendered as markup: "_s + text);
}

// Time is only run after a successful click; a refused one returns false at once and fails the
// caller's QVERIFY.
bool clickAndRun(AppSession& s, QQuickItem* item, double seconds = 1.0)
{
    s.Grab();
    if (!s.Click(item))
        return false;
    s.Run(seconds);
    return true;
}
bool clickAndRun(AppSession& s, const QString& objectName, double seconds = 1.0)
{
    s.Grab();
    return clickAndRun(s, s.Item(objectName), seconds);
}

void typeText(AppSession& s, const QString& text)
{
    for (QChar c : text) {
        // The key code is unknown and the character travels as the event's text, so "<" needs no
        // keyboard layout. The events go to the window, so the input must already have the
        // keyboard.
        QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(c));
        QCoreApplication::sendEvent(s.Window(), &press);
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, QString(c));
        QCoreApplication::sendEvent(s.Window(), &release);
    }
    s.ProcessEvents();
}

} // namespace

class TestUiMarkup : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { ui::PrepareApplication(); }

    void namesAndQuotesAreShownAsPlainTextEverywhere()
    {
        QTemporaryDir folder;
        MemoryPreferences preferences;
        QVERIFY(
            ui::PrepareLaterRun(folder.path(), preferences,
                                {CommonVariables::DefaultCategory, ImageCategory, BoldCategory}));
        // The files are written before the session is built, so that it starts from them.
        core::StoredFiles files(folder.path());
        QVERIFY(files.Write(CommonVariables::QuotesListPathFile,
                            core::Quotes{{MarkupQuote, u"Un citat obișnuit."_s}, 1, {}}));
        QVERIFY(files.Write(CommonVariables::FavoriteListPathFile,
                            core::FavoritesList{{{MarkupQuote, BoldCategory}}}));
        core::PersonalData personal;
        // The tag sits in the file name, after the last slash, and the settings stop at the end
        // looks for it on a music card.
        personal.Music.CustomMusicLocation = u"/muzica/<i>melodia mea.mp3"_s;
        personal.Music.MusicIndex = 0;
        QVERIFY(files.Write(CommonVariables::PersonalDataPathFile, personal));

        AppSession s(folder.path(), preferences);
        QStringList failures;
        QVERIFY(ui::openHome(s, MarkupQuote));
        // The stored "@" separates quote and author and appears as a line break, while "&amp;"
        // must stay five characters. The copy is needed because replace() changes its string and
        // the constant cannot be changed.
        QCOMPARE(s.Home()->globalManager()->currentQuoteText(),
                 QString(MarkupQuote).replace(u'@', u'\n'));
        checkPlain(s, u"home"_s, failures);

        QVERIFY(clickAndRun(s, u"shareButton"_s));
        checkPlain(s, u"share sheet"_s, failures);
        QVERIFY(clickAndRun(s, u"shareCancel"_s));

        QVERIFY(clickAndRun(s, u"navFavorites"_s));
        QVERIFY(clickAndRun(s, u"tab2"_s));
        QVERIFY(s.Shown(u"favorite0"_s));
        checkPlain(s, u"favorites"_s, failures);

        QVERIFY(clickAndRun(s, u"openCategories"_s));
        // The object name includes the category itself, here "remove_<b>gras</b>". The removal is
        // then cancelled, so the category is still there for later stops.
        QVERIFY(clickAndRun(s, u"remove_"_s + BoldCategory));
        QVERIFY(s.Shown(u"confirmationModal"_s));
        checkPlain(s, u"category removal"_s, failures);
        QVERIFY(clickAndRun(s, u"cancelRemove"_s));
        QVERIFY(clickAndRun(s, u"categoriesBack"_s));

        QVERIFY(clickAndRun(s, u"navHome"_s));
        // Still a favorite: the heart takes it out, and a second tap opens the category strip.
        QVERIFY(clickAndRun(s, u"heartButton"_s, 3.0)); // until the log line is gone
        QVERIFY(clickAndRun(s, u"heartButton"_s));
        QVERIFY(s.Shown(u"categoryStrip"_s));
        checkPlain(s, u"category strip"_s, failures);
        QVERIFY(clickAndRun(s, u"closeCategories"_s));

        QVERIFY(clickAndRun(s, u"navSearch"_s));
        QVERIFY(s.Click(u"searchInput"_s));
        // An unclosed tag is enough: it matches the start of the stored quote, and the keyword
        // shown above the results must keep it as typed.
        typeText(s, u"<b>gras"_s);
        s.PressKey(Qt::Key_Return);
        s.Run(1.0);
        QVERIFY(s.Shown(u"result0"_s));
        QVERIFY(s.Text(u"searchedKeyword"_s).contains(u"<b>gras"_s));
        checkPlain(s, u"search"_s, failures);
        // The heart is looked up inside the first result, since its name alone does not say which
        // row is meant.
        QVERIFY(clickAndRun(s, s.ItemIn(u"result0"_s, u"heart"_s)));
        QVERIFY(s.RunUntil(
            [&] {
                s.Grab();
                return s.ItemIn(u"result0"_s, u"pickerCategory2"_s);
            },
            1.0));
        checkPlain(s, u"search row's categories"_s, failures);

        QVERIFY(clickAndRun(s, u"navSettings"_s));
        QVERIFY(s.Shown(u"musicCard0"_s));
        checkPlain(s, u"settings"_s, failures);
        // The only place the collected failures are judged; the message lists them one per line.
        QVERIFY2(failures.isEmpty(), qPrintable(failures.join(u'\n')));
    }
};

QTEST_MAIN(TestUiMarkup)
#include "tst_ui_markup.moc"
