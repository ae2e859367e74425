// Every control a user can click on the app's pages, one row each: the control's objectName,
// the state the app is brought to before the click, and what the user must see after it.
// A new page adds the rows of its controls to controls() below.

#include "UiHarness.h"

#include "CommonVariables.h"
#include "home/TemplatePrefab.h"

#include <QTemporaryDir>
#include <QTest>
#include <QtQml/QQmlExtensionPlugin>

#include <functional>

Q_IMPORT_QML_PLUGIN(ToviPlugin)

using namespace Qt::StringLiterals;
using core::CommonVariables;
using platform::doubles::MemoryPreferences;
using ui::AppSession;

namespace {

const QStringList Categories{CommonVariables::DefaultCategory, u"Muncă"_s, u"Familie"_s};
// The picture backgrounds' names, in the order the page offers them.
const QStringList TemplateNames{u"Aur"_s,    u"Zori"_s,      u"Mare"_s,
                                u"Hârtie"_s, u"Geometric"_s, u"Pădure"_s};
// Long enough for any slide, fade or strip build of the home page to end.
constexpr double Settle = 1.2;

// What the user saw just before the click, for the rows that compare with it.
struct Before {
    QString quoteText;
    QString quote;
    qsizetype copied = 0;
};

// Brings the app to the state a row starts from; false when it could not.
using Setup = std::function<bool(AppSession&)>;
// What the user sees after the click: empty when it is what it must be, else what is wrong.
using Check = std::function<QString(AppSession&, const Before&)>;

struct Control {
    QString row;
    QString objectName;
    Setup before;
    Check after;
};

QString expect(bool ok, const QString& otherwise)
{
    return ok ? QString() : otherwise;
}

// On screen and inside the window, where a user can see it.
bool inView(AppSession& s, const QString& objectName)
{
    return s.Shown(objectName) && s.WindowRect().contains(s.SceneRect(objectName).center());
}

// Lets every slide and fade end, and renders the window: positioners lay their items out
// when the window is drawn, so what the user sees is only known then.
void settle(AppSession& s)
{
    s.Run(Settle);
    s.Grab();
}

bool clickAndSettle(AppSession& s, const QString& objectName)
{
    const bool clicked = inView(s, objectName) && s.Click(objectName);
    settle(s);
    return clicked;
}

// --- The states a row starts from.

bool homePage(AppSession&)
{
    return true;
}

bool barExtended(AppSession& s)
{
    return clickAndSettle(s, u"extendButton"_s) && inView(s, u"imageButton"_s);
}

bool stripOpen(AppSession& s)
{
    return clickAndSettle(s, u"heartButton"_s) && inView(s, u"category1"_s);
}

bool shareSheetOpen(AppSession& s)
{
    return clickAndSettle(s, u"shareButton"_s) && s.Shown(u"shareSheet"_s);
}

bool picturePageOpen(AppSession& s)
{
    return barExtended(s) && clickAndSettle(s, u"imageButton"_s) && s.Shown(u"ExportPage"_s);
}

// The picture page with the thumbnail row scrolled, as a flick would, to show `thumbnail`.
Setup picturePageShowing(int thumbnail)
{
    return [thumbnail](AppSession& s) {
        if (!picturePageOpen(s))
            return false;
        // From another template, so that choosing the first one is a change too.
        if (thumbnail == 0 && !clickAndSettle(s, u"thumbnail1"_s))
            return false;
        QQuickItem* row = s.Item(u"templateRow"_s);
        QQuickItem* item = s.Item(u"thumbnail%1"_s.arg(thumbnail));
        if (!row || !item)
            return false;
        const auto* content = row->property("contentItem").value<QQuickItem*>();
        const double centre = item->mapRectToItem(content, item->boundingRect()).center().x();
        const double widest = row->property("contentWidth").toDouble() - row->width();
        row->setProperty("contentX", std::clamp(centre - row->width() / 2, 0.0, widest));
        s.Grab();
        return true;
    };
}

bool settingsPage(AppSession& s)
{
    return clickAndSettle(s, u"navSettings"_s) && s.Shown(u"Settings"_s);
}

bool favoritesPage(AppSession& s)
{
    return clickAndSettle(s, u"navFavorites"_s) && s.Shown(u"Favorites"_s);
}

bool gesturesPage(AppSession& s)
{
    return settingsPage(s) && clickAndSettle(s, u"openGestures"_s) && s.Shown(u"Gestures"_s);
}

// --- What the user sees after.

// The page of that name fills the canvas, and no other page shows.
Check pageShown(const QString& page)
{
    return [page](AppSession& s, const Before&) {
        QStringList shown;
        for (const QString& name : app::MainScene::PageNames()) {
            if (s.Shown(name))
                shown.append(name);
        }
        QQuickItem* item = s.Item(page);
        return expect(shown == QStringList{page} && item &&
                          qFuzzyCompare(AppSession::Opacity(item), 1.0),
                      u"pages on screen: %1"_s.arg(shown.join(u", ")));
    };
}

QString quoteChanged(AppSession& s, const Before& before)
{
    return expect(!s.Text(u"quoteText"_s).isEmpty() && s.Text(u"quoteText"_s) != before.quoteText,
                  u"the quote on screen is still \"%1\""_s.arg(before.quoteText));
}

QString nothingChanged(AppSession& s, const Before& before)
{
    return expect(s.Text(u"quoteText"_s) == before.quoteText && s.Shown(u"Home"_s) &&
                      !s.Shown(u"ExportPage"_s) && !s.Shown(u"shareSheet"_s),
                  u"the home page changed"_s);
}

QString stripShown(AppSession& s, const Before&)
{
    return expect(inView(s, u"categoryStrip"_s) && inView(s, u"category2"_s) &&
                      !inView(s, u"generateButton"_s),
                  u"the category strip is not open over the bar"_s);
}

QString barCollapsed(AppSession& s, const Before&)
{
    return expect(inView(s, u"generateButton"_s) && inView(s, u"heartButton"_s) &&
                      !inView(s, u"imageButton"_s) && !s.Shown(u"categoryStrip"_s),
                  u"the bar is not back to the new-quote button and the actions"_s);
}

QString extraActionsShown(AppSession& s, const Before&)
{
    return expect(inView(s, u"imageButton"_s) && inView(s, u"copyButton"_s) &&
                      !inView(s, u"generateButton"_s),
                  u"the extra actions did not slide in"_s);
}

QString picturePageShown(AppSession& s, const Before&)
{
    QQuickItem* page = s.Item(u"ExportPage"_s);
    return expect(page && page->isVisible() && qFuzzyCompare(AppSession::Opacity(page), 1.0) &&
                      inView(s, u"saveButton"_s),
                  u"the picture page is not on screen"_s);
}

QString picturePageClosed(AppSession& s, const Before&)
{
    return expect(!s.Shown(u"ExportPage"_s) && inView(s, u"quoteText"_s),
                  u"the picture page did not close onto the home page"_s);
}

QString quoteCopied(AppSession& s, const Before& before)
{
    return expect(
        s.CopiedTexts().size() == before.copied + 1 && s.CopiedTexts().last() == before.quote &&
            s.Shown(u"toast"_s) &&
            s.Text(u"toastText"_s) == CommonVariables::Gestures_SuccessfullyCopied,
        u"copied %1, toast \"%2\""_s.arg(s.CopiedTexts().join(u" | "), s.Text(u"toastText"_s)));
}

QString shareSheetShown(AppSession& s, const Before& before)
{
    return expect(s.Shown(u"shareSheet"_s) && s.Text(u"shareText"_s) == before.quote &&
                      inView(s, u"shareCopy"_s) && inView(s, u"shareCancel"_s),
                  u"the share sheet does not offer the quote"_s);
}

QString shareSheetCopied(AppSession& s, const Before& before)
{
    const QString copied = quoteCopied(s, before);
    return !copied.isEmpty() ? copied
                             : expect(!s.Shown(u"shareSheet"_s), u"the share sheet stayed"_s);
}

QString shareSheetClosed(AppSession& s, const Before& before)
{
    return expect(!s.Shown(u"shareSheet"_s) && s.CopiedTexts().size() == before.copied,
                  u"the share sheet stayed, or something was copied"_s);
}

QString quoteFiled(AppSession& s, const Before&)
{
    favorites::FavoritesLogicHandler* favorites = s.Main()->favorites()->logic();
    const bool filed = favorites->GetCategoryQuotesCount(Categories[1]) == 1 &&
                       favorites->CheckThisForFavorite(s.Home()->globalManager()->CurrentTovi());
    QQuickItem* heart = s.Item(u"heartButton"_s);
    const bool heartFilled =
        heart && heart->property("text").toString() == u"Elimină din favorite"_s;
    return expect(filed && heartFilled && !s.Shown(u"categoryStrip"_s) &&
                      inView(s, u"generateButton"_s),
                  u"the quote was not filed under %1 with the strip closed"_s.arg(Categories[1]));
}

Check templateChosen(int thumbnail)
{
    return [thumbnail](AppSession& s, const Before&) {
        const QRectF marker = s.SceneRect(u"templateMarker"_s);
        const QRectF chosen = s.SceneRect(u"thumbnail%1"_s.arg(thumbnail));
        QStringList previews;
        for (int i = 0; i < home::TemplatePrefab::Count; ++i) {
            if (s.Shown(u"preview%1"_s.arg(i)))
                previews.append(QString::number(i));
        }
        return expect(qAbs(marker.center().x() - chosen.center().x()) < 1.0 &&
                          previews == QStringList{QString::number(thumbnail)} &&
                          s.Text(u"templateName"_s) == TemplateNames[thumbnail],
                      u"marker at %1 for a thumbnail at %2, previews shown %3, name \"%4\""_s
                          .arg(marker.center().x())
                          .arg(chosen.center().x())
                          .arg(previews.join(u','), s.Text(u"templateName"_s)));
    };
}

QString pictureSaved(AppSession& s, const Before&)
{
    if (!s.Shown(u"savingPage"_s))
        return u"no saving overlay"_s;
    QString failure;
    if (!s.FinishSave(failure))
        return failure;
    return expect(s.Gallery().saved.size() == 1 && !s.Shown(u"savingPage"_s),
                  u"%1 pictures in the gallery"_s.arg(s.Gallery().saved.size()));
}

// Every clickable control of the pages there are, one row each.
QList<Control> controls()
{
    QList<Control> rows{
        {u"navigation: home"_s, u"navHome"_s, homePage, nothingChanged},
        {u"navigation: settings"_s, u"navSettings"_s, homePage, pageShown(u"Settings"_s)},
        {u"navigation: home from settings"_s, u"navHome"_s, settingsPage, pageShown(u"Home"_s)},
        {u"navigation: search"_s, u"navSearch"_s, homePage, pageShown(u"Search"_s)},
        {u"navigation: favorites"_s, u"navFavorites"_s, homePage, pageShown(u"Favorites"_s)},
        {u"favorites: categories"_s, u"openCategories"_s, favoritesPage,
         pageShown(u"Categories"_s)},
        {u"categories: back"_s, u"categoriesBack"_s,
         [](AppSession& s) { return favoritesPage(s) && clickAndSettle(s, u"openCategories"_s); },
         pageShown(u"Favorites"_s)},
        {u"favorites: own quotes"_s, u"openOwnQuotes"_s, favoritesPage, pageShown(u"OwnQuotes"_s)},
        {u"own quotes: back"_s, u"backButton"_s,
         [](AppSession& s) { return favoritesPage(s) && clickAndSettle(s, u"openOwnQuotes"_s); },
         pageShown(u"Favorites"_s)},
        {u"settings: gestures"_s, u"openGestures"_s, settingsPage, pageShown(u"Gestures"_s)},
        {u"gestures: back"_s, u"gesturesBack"_s, gesturesPage, pageShown(u"Settings"_s)},
        {u"new quote"_s, u"generateButton"_s, homePage, quoteChanged},
        {u"heart with categories"_s, u"heartButton"_s, homePage, stripShown},
        {u"extend"_s, u"extendButton"_s, homePage, extraActionsShown},
        {u"extend again"_s, u"extendButton"_s, barExtended, barCollapsed},
        {u"copy"_s, u"copyButton"_s, barExtended, quoteCopied},
        {u"image"_s, u"imageButton"_s, barExtended, picturePageShown},
        {u"share"_s, u"shareButton"_s, homePage, shareSheetShown},
        {u"share: copy"_s, u"shareCopy"_s, shareSheetOpen, shareSheetCopied},
        {u"share: cancel"_s, u"shareCancel"_s, shareSheetOpen, shareSheetClosed},
        {u"category strip: close"_s, u"closeCategories"_s, stripOpen, barCollapsed},
        {u"category strip: a category"_s, u"category1"_s, stripOpen, quoteFiled},
        {u"picture page: close"_s, u"closeExport"_s, picturePageOpen, picturePageClosed},
        {u"picture page: save"_s, u"saveButton"_s, picturePageOpen, pictureSaved},
    };
    for (int i = 0; i < home::TemplatePrefab::Count; ++i)
        rows.append({u"picture page: thumbnail %1"_s.arg(i), u"thumbnail%1"_s.arg(i),
                     picturePageShowing(i), templateChosen(i)});
    return rows;
}

} // namespace

class TestUiControls : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { ui::PrepareApplication(); }

    void everyControlDoesWhatItShows_data()
    {
        QTest::addColumn<int>("index");
        const QList<Control> rows = controls();
        for (int i = 0; i < rows.size(); ++i)
            QTest::newRow(qPrintable(rows[i].row)) << i;
    }
    void everyControlDoesWhatItShows()
    {
        QFETCH(int, index);
        const Control control = controls().at(index);
        QTemporaryDir folder;
        MemoryPreferences preferences;
        // Three categories, so the heart opens the strip.
        QVERIFY(ui::PrepareLaterRun(folder.path(), preferences, Categories));
        AppSession s(folder.path(), preferences);
        s.Start();
        QVERIFY(s.Loaded());
        QVERIFY(s.RunUntil([&] {
            return s.Scene() == CommonVariables::ScenesApplication && s.Home() &&
                   s.Home()->globalManager()->hasQuote() && !s.Shown(u"sceneVeil"_s);
        }));
        settle(s);

        QVERIFY2(control.before(s), "the state before the click was not reached");
        const Before before{s.Text(u"quoteText"_s), s.Home()->globalManager()->CurrentTovi(),
                            s.CopiedTexts().size()};
        QVERIFY2(inView(s, control.objectName), "the control is not on screen to be clicked");
        QVERIFY(s.Click(control.objectName));
        settle(s);
        const QString wrong = control.after(s, before);
        QVERIFY2(wrong.isEmpty(), qPrintable(wrong));
    }
};

QTEST_MAIN(TestUiControls)
#include "tst_ui_controls.moc"
