// Every control a user can press on the app's pages, one row each: the control's objectName,
// the state the app is brought to before the press, how it is pressed (a click, or the press
// action a screen reader offers), and what the user must see after it. A new page adds the
// rows of its controls to controls() below.

#include "UiHarness.h"

#include "CommonVariables.h"
#include "home/TemplatePrefab.h"

#include <QAccessible>
#include <QTemporaryDir>
#include <QTest>
#include <QtQml/QQmlExtensionPlugin>

#include <functional>

// Drives the running app through a table of rows and checks that each press has its visible, and
// often its stored, result. controls() builds the table; the data function hands Qt Test one index
// per row, and the test body builds the table again to take its row by that index. A run starts
// the app on a fresh folder, waits for the home page, lets the row's Setup walk to the starting
// state, scrolls the control into view, records a Before, presses, settles, and runs the row's
// Check. Setups chain on one another and stop at the first step that fails. A Check answers with
// an empty string or with the message the test fails with, so nothing but that string travels
// back.
Q_IMPORT_QML_PLUGIN(ToviPlugin)

using namespace Qt::StringLiterals;
using core::CommonVariables;
using platform::doubles::MemoryPreferences;
using ui::AppSession;

namespace {

// The positions matter: quoteFiled() looks under entry 1 after category1 is pressed, and the
// removal rows work on entry 2. stripShown() also expects category2, so the list needs at least
// three names.
const QStringList Categories{CommonVariables::DefaultCategory, u"Muncă"_s, u"Familie"_s};
// The picture backgrounds' names, in the order the page offers them.
const QStringList TemplateNames{u"Aur"_s,    u"Zori"_s,      u"Mare"_s,
                                u"Hârtie"_s, u"Geometric"_s, u"Pădure"_s};
// Long enough for any slide, fade or strip build of the home page to end.
constexpr double Settle = 1.2;

// What the user saw just before the press, for the rows that compare with it.
struct Before {
    // The text drawn on screen, compared by the rows about a changed or unchanged home page.
    // `quote` below is the manager's own string, which copying, sharing and opening at home are
    // compared with.
    QString quoteText;
    QString quote;
    // How many texts had been copied already, so a check can ask for exactly one more, or for
    // none.
    qsizetype copied = 0;
    // The control's own state (a switch's), and the data folder's files.
    QVariant checked;
    // The number of quotes a day the notifications page shows.
    QString quotesNumber;
    // Kept so that a check can take a second snapshot of the same folder after the press.
    QString folder;
    // Compared whole with the later snapshot: a file added, removed or in another state makes the
    // two maps differ.
    QMap<QString, ui::FileState> files;
};

// How a row presses its control: with the mouse, or through the accessibility interface as
// a screen reader would.
enum class Press { Click, Accessible };

// Brings the app to the state a row starts from; false when it could not.
using Setup = std::function<bool(AppSession&)>;
// What the user sees after the click: empty when it is what it must be, else what is wrong.
using Check = std::function<QString(AppSession&, const Before&)>;

// One row of the table, filled by position in this field order. `press` stands last with a
// default, so a row pressed with the mouse leaves it out.
struct Control {
    // Becomes the name of the test's data row, so keep it distinct: it is what a failure is
    // reported under.
    QString row;
    // Either a plain objectName or "outer/inner", as find() reads it. With "Switch" added it is
    // also the name under which the test looks for the row's indicator.
    QString objectName;
    // Must leave the control reachable by scrolling alone, since the test does nothing else
    // between this and the press except look.
    Setup before;
    // Runs after the press has settled, so it judges the end state and not what passes by during
    // an animation.
    Check after;
    Press press = Press::Click;
};

// `otherwise` is built by the caller before the call, also when `ok` is true. A message must
// therefore be possible to build in the passing case and in each failing one, such as with an
// empty list or a null item.
QString expect(bool ok, const QString& otherwise)
{
    return ok ? QString() : otherwise;
}

// A control by its objectName, or by "outer/inner" for one inside a list's row.
QQuickItem* find(AppSession& s, const QString& name)
{
    // For "favorite0/quoteText" the slash is at 9, so the outer name is "favorite0" and the inner
    // "quoteText". The form is needed where one name occurs several times, such as the backButton
    // of both Updates and Request.
    const qsizetype slash = name.indexOf(u'/');
    return slash < 0 ? s.Item(name) : s.ItemIn(name.left(slash), name.mid(slash + 1));
}

// On screen and inside the window, where a user can see it.
bool inView(AppSession& s, const QString& objectName)
{
    // An item of zero opacity still counts as visible to Qt Quick, hence the separate opacity
    // test. Only the centre has to lie in the window, so a control cut off at its edge passes
    // while its middle shows.
    QQuickItem* item = find(s, objectName);
    return item && item->isVisible() && AppSession::Opacity(item) > 0.0 &&
           s.WindowRect().contains(AppSession::SceneRect(item).center());
}

// Scrolls every view around the control so that it sits in the middle of what the view
// shows, as the user's flick would before a tap.
void reveal(AppSession& s, const QString& objectName)
{
    // Walks from the control up to the root, so nested views are scrolled from the inside out.
    // Each position is measured afresh, which takes in the scroll just given to the views within.
    // A control that is not found leaves the loop unentered, and the caller has to notice that
    // itself.
    QQuickItem* item = find(s, objectName);
    for (QQuickItem* view = item ? item->parentItem() : nullptr; view; view = view->parentItem()) {
        // Matching by class name takes in the views derived from Flickable too, such as ListView
        // and GridView.
        if (!view->inherits("QQuickFlickable"))
            continue;
        // The content item is what moves when the view scrolls, so a position measured in it does
        // not depend on how far the view is scrolled now.
        const auto* content = view->property("contentItem").value<QQuickItem*>();
        const QPointF centre = item->mapRectToItem(content, item->boundingRect()).center();
        // The farthest the view can scroll. At zero or below the content fits and the view is left
        // alone, which also keeps std::clamp from getting an upper bound under its lower one.
        const double tallest = view->property("contentHeight").toDouble() - view->height();
        // In a view 600 high with content 1000 high, a control centred at 350 gives 350 - 300 =
        // 50, while one at 900 gives 600, cut to the limit of 400. Near the ends the control thus
        // sits off the middle.
        if (tallest > 0)
            view->setProperty("contentY",
                              std::clamp(centre.y() - view->height() / 2, 0.0, tallest));
        const double widest = view->property("contentWidth").toDouble() - view->width();
        if (widest > 0)
            view->setProperty("contentX", std::clamp(centre.x() - view->width() / 2, 0.0, widest));
    }
    // Draws once with the new scroll positions, so that the caller's look at the control's place
    // sees them applied.
    s.Grab();
}

// The press a screen reader sends: false when the control offers none.
bool pressAccessibly(AppSession& s, const QString& objectName)
{
    // Each step may come back null: no such item, no accessible interface for it, or an interface
    // without actions. All of them end in the same false.
    QQuickItem* item = find(s, objectName);
    QAccessibleInterface* node = item ? QAccessible::queryAccessibleInterface(item) : nullptr;
    QAccessibleActionInterface* actions = node ? node->actionInterface() : nullptr;
    // The offered names are asked first, since doAction() reports nothing back: a control lacking
    // the action would look pressed.
    if (!actions || !actions->actionNames().contains(QAccessibleActionInterface::pressAction()))
        return false;
    actions->doAction(QAccessibleActionInterface::pressAction());
    // Delivers what the action queued before the caller goes on.
    s.ProcessEvents();
    return true;
}

// Lets every slide and fade end, and renders the window: positioners lay their items out
// when the window is drawn, so what the user sees is only known then.
void settle(AppSession& s)
{
    s.Run(Settle);
    s.Grab();
}

// The step the Setups are built from. The control is scrolled into view first and not clicked if
// it is still out of sight. True means that the click was made, not that it had an effect, so
// callers add a test of what should have appeared. It settles after a failure too.
bool clickAndSettle(AppSession& s, const QString& objectName)
{
    reveal(s, objectName);
    const bool clicked = inView(s, objectName) && s.Click(find(s, objectName));
    settle(s);
    return clicked;
}

// --- The states a row starts from.

bool homePage(AppSession&)
{
    // Nothing to do: the test waits for the home page and its quote before it runs a Setup.
    return true;
}

bool barExtended(AppSession& s)
{
    // imageButton is judged by its place in the window, because being out of view is how
    // barCollapsed() tells the closed bar from the open one.
    return clickAndSettle(s, u"extendButton"_s) && inView(s, u"imageButton"_s);
}

bool stripOpen(AppSession& s)
{
    // category1 in view proves that the heart opened the strip, and it is the entry the filing row
    // presses next.
    return clickAndSettle(s, u"heartButton"_s) && inView(s, u"category1"_s);
}

bool shareSheetOpen(AppSession& s)
{
    return clickAndSettle(s, u"shareButton"_s) && s.Shown(u"shareSheet"_s);
}

bool picturePageOpen(AppSession& s)
{
    // The bar has to be extended first: until then imageButton is out of view and clickAndSettle()
    // would refuse it.
    return barExtended(s) && clickAndSettle(s, u"imageButton"_s) && s.Shown(u"PicturePage"_s);
}

// The picture page with the thumbnail row scrolled, as a flick would, to show `thumbnail`.
Setup picturePageShowing(int thumbnail)
{
    // `thumbnail` is captured by value because the Setup runs long after this function has
    // returned.
    return [thumbnail](AppSession& s) {
        if (!picturePageOpen(s))
            return false;
        // From another template, so that choosing the first one is a change too.
        if (thumbnail == 0 && !clickAndSettle(s, u"thumbnail1"_s))
            return false;
        // Looked up after the page is open and any first choice has settled, so that the geometry
        // read below is the final one.
        QQuickItem* row = s.Item(u"templateRow"_s);
        QQuickItem* item = s.Item(u"thumbnail%1"_s.arg(thumbnail));
        if (!row || !item)
            return false;
        const auto* content = row->property("contentItem").value<QQuickItem*>();
        const double centre = item->mapRectToItem(content, item->boundingRect()).center().x();
        const double widest = row->property("contentWidth").toDouble() - row->width();
        // In a row 400 wide with content 900 wide, a thumbnail centred at 500 scrolls to 300. One
        // at 60 stays at 0 and one at 860 stops at 500, so the outer thumbnails rest at the row's
        // ends.
        row->setProperty("contentX", std::clamp(centre - row->width() / 2, 0.0, widest));
        s.Grab();
        return true;
    };
}

bool settingsPage(AppSession& s)
{
    // The click alone does not prove the page came, so its name is checked as well. Because of &&,
    // a Setup built on this one goes no further when it fails.
    return clickAndSettle(s, u"navSettings"_s) && s.Shown(u"Settings"_s);
}

bool favoritesPage(AppSession& s)
{
    return clickAndSettle(s, u"navFavorites"_s) && s.Shown(u"Favorites"_s);
}

bool ownQuotesPage(AppSession& s)
{
    return favoritesPage(s) && clickAndSettle(s, u"openOwnQuotes"_s) && s.Shown(u"OwnQuotes"_s);
}

bool gesturesPage(AppSession& s)
{
    return settingsPage(s) && clickAndSettle(s, u"openGestures"_s) && s.Shown(u"Gestures"_s);
}

// A page reached from a row of the settings page.
Setup settingsChild(const QString& row, const QString& page)
{
    // Both names are copied into the lambda, as the row that holds it outlives the arguments.
    return [row, page](AppSession& s) {
        return settingsPage(s) && clickAndSettle(s, row) && s.Shown(page);
    };
}

bool notificationsPage(AppSession& s)
{
    // Builds the Setup and runs it at once, which gives the rows a plain function to name.
    return settingsChild(u"openNotifications"_s, u"Notifications"_s)(s);
}

// The random quotes on, so that their schedule shows.
bool schedulePanel(AppSession& s)
{
    // The click toggles, so this counts on a fresh folder starting with the random quotes off.
    // quotesPlus in view confirms that the toggle went the right way; the other way round the row
    // would stop here.
    return notificationsPage(s) && clickAndSettle(s, u"randomQuotes"_s) &&
           inView(s, u"quotesPlus"_s);
}

// The favorites chosen as the source of the quotes, so that choosing all is a change.
bool favoritesAsTheSource(AppSession& s)
{
    // clickAndSettle() has found this item on its way to true, so it is looked up here without a
    // null test.
    return notificationsPage(s) && clickAndSettle(s, u"sourceFavorites"_s) &&
           s.Item(u"sourceFavorites"_s)->property("chosen").toBool();
}

bool timeDialogOpen(AppSession& s)
{
    // Both ends of the schedule open the same changeTimeModal; the "from" end stands for either in
    // the rows that close it.
    return schedulePanel(s) && clickAndSettle(s, u"fromDate"_s) && s.Shown(u"changeTimeModal"_s);
}

bool templatePreviewOpen(AppSession& s)
{
    return settingsPage(s) && clickAndSettle(s, u"settingsTemplate1"_s) &&
           s.Shown(u"templatePreview"_s);
}

bool categoriesPage(AppSession& s)
{
    return favoritesPage(s) && clickAndSettle(s, u"openCategories"_s) && s.Shown(u"Categories"_s);
}

bool removalAsked(AppSession& s)
{
    // The button's name carries the category's, here "remove_Familie", so the row follows the
    // entry and not its place in the list.
    return categoriesPage(s) && clickAndSettle(s, u"remove_"_s + Categories[2]) &&
           s.Shown(u"confirmationModal"_s);
}

// The home quote kept under the first category, so the favorites page lists it.
bool favoritesWithAQuote(AppSession& s)
{
    // Filing the quote is not enough: generateButton then moves the home page on to another quote.
    // Without that, opening the favorite would bring back the quote already there, and
    // quoteOnHome() asks for a different one.
    return stripOpen(s) && clickAndSettle(s, u"category0"_s) &&
           clickAndSettle(s, u"generateButton"_s) && favoritesPage(s) && inView(s, u"favorite0"_s);
}

// Types `text` into the input of that objectName, as the keyboard would.
bool typeInto(AppSession& s, const QString& input, const QString& text)
{
    QQuickItem* field = s.Item(input);
    if (!field)
        return false;
    // The keys below are sent to the window, which passes them to the item with active focus.
    // Without this they would go elsewhere.
    field->forceActiveFocus();
    for (const QChar key : text) {
        // The character travels as the event's text and the key code stays unknown, since text
        // inputs insert the text. This way letters outside the basic Latin set need no key code of
        // their own.
        QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, key);
        QCoreApplication::sendEvent(s.Window(), &press);
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, key);
        QCoreApplication::sendEvent(s.Window(), &release);
    }
    s.ProcessEvents();
    // An exact comparison, so the field must have been empty before. It also catches an input that
    // dropped or altered a character.
    return field->property("text").toString() == text;
}

// The search page's start view with a word typed in.
bool searchTyped(AppSession& s)
{
    // Leaves the word unsent: one row goes on from here with the search button, searchResults()
    // with the Return key.
    return clickAndSettle(s, u"navSearch"_s) && s.Shown(u"searchInput"_s) &&
           typeInto(s, u"searchInput"_s, u"ta"_s);
}

// The search page with the results of a word every built-in quote list has.
bool searchResults(AppSession& s)
{
    if (!searchTyped(s))
        return false;
    // Sends the word by keyboard, so the rows starting from the results do not depend on the
    // search button, which has a row of its own.
    s.PressKey(Qt::Key_Return);
    s.Run(0.2);
    settle(s);
    // The first result must be in view and not merely the results page, because the rows that
    // follow press something on a filled list.
    return s.Shown(u"resultSearching"_s) && inView(s, u"result0"_s);
}

bool keyHelpOpen(AppSession& s)
{
    s.PressKey(Qt::Key_F1);
    settle(s);
    return s.Shown(u"keyHelp"_s);
}

// --- What the user sees after.

// The page of that name fills the canvas, and no other page shows.
Check pageShown(const QString& page)
{
    // Collects the names of all the pages now on screen and wants exactly the one asked for. A
    // page left showing beneath or beside it makes the list longer and fails the row, and the
    // message then names them all.
    return [page](AppSession& s, const Before&) {
        QStringList shown;
        for (const QString& name : app::MainScene::PageNames()) {
            if (s.Shown(name))
                shown.append(name);
        }
        // Shown() is not enough here: full opacity is wanted, so a page stuck halfway through its
        // fade fails.
        QQuickItem* item = s.Item(page);
        return expect(shown == QStringList{page} && item &&
                          qFuzzyCompare(AppSession::Opacity(item), 1.0),
                      u"pages on screen: %1"_s.arg(shown.join(u", ")));
    };
}

// A link was handed to the desktop, one whose address holds `part`.
Check linkOpened(const QString& part)
{
    return [part](AppSession& s, const Before&) {
        const QList<QUrl>& opened = s.Links().opened;
        // Exactly one link, so a press that opens two fails too. The size is tested before last()
        // is called, and the message guards the empty list for itself because it is built in any
        // case.
        return expect(
            opened.size() == 1 && opened.last().toString().contains(part),
            u"links opened: %1"_s.arg(opened.isEmpty() ? u"none"_s : opened.last().toString()));
    };
}

// The switch shows the other state, and the change is in the stored files.
Check switchStored(const QString& row)
{
    return [row](AppSession& s, const Before& before) {
        QQuickItem* indicator = s.Item(row + u"Switch"_s);
        // A control without a readable state leaves before.checked invalid. Asking for a valid one
        // keeps a missing property from passing as a change.
        const bool flipped = indicator && before.checked.isValid() &&
                             indicator->property("checked") != before.checked;
        // Both halves are needed: a switch that flips on screen but writes nothing would be back
        // in its old state at the next start.
        return expect(
            flipped && ui::FolderSnapshot(before.folder) != before.files,
            u"the switch shows %1, files %2"_s.arg(
                indicator ? indicator->property("checked").toString() : u"-"_s,
                ui::FolderSnapshot(before.folder) != before.files ? u"changed"_s : u"unchanged"_s));
    };
}

// The choice's row is the one chosen now, alone, and the choice is stored; `notice` says
// whether the line telling why nothing comes from it shows.
Check sourceChosen(const QString& row, bool notice)
{
    // Looks at all three choices and not just the pressed one, so that an earlier choice left
    // marked beside the new one fails the row.
    return [row, notice](AppSession& s, const Before& before) {
        QStringList chosen;
        for (const QString& name : {u"sourceAll"_s, u"sourceFavorites"_s, u"sourceOwn"_s}) {
            if (s.Item(name) && s.Item(name)->property("chosen").toBool())
                chosen.append(name);
        }
        // before.checked holds the pressed row's `chosen` from before the press. It must have been
        // false, or the press would have had nothing to change; favoritesAsTheSource() exists for
        // the row where that needs arranging.
        return expect(
            chosen == QStringList{row} && before.checked == QVariant(false) &&
                s.Shown(u"sourceNotice"_s) == notice &&
                ui::FolderSnapshot(before.folder) != before.files,
            u"chosen: %1, the notice %2, files %3"_s.arg(
                chosen.join(u", "), s.Shown(u"sourceNotice"_s) ? u"shown"_s : u"hidden"_s,
                ui::FolderSnapshot(before.folder) != before.files ? u"changed"_s : u"unchanged"_s));
    };
}

// What the control shows changed, and so did the stored files.
Check textStored(const QString& objectName)
{
    // Before keeps the text of quotesNumberText alone, so this check fits that control and no
    // other. Using it for another text needs a field of its own in Before.
    return [objectName](AppSession& s, const Before& before) {
        return expect(s.Text(objectName) != before.quotesNumber &&
                          ui::FolderSnapshot(before.folder) != before.files,
                      u"\"%1\" still reads \"%2\", or nothing was stored"_s.arg(
                          objectName, s.Text(objectName)));
    };
}

Check shown(const QString& objectName)
{
    // Says nothing of how the item looked before the press, so it means something only from a
    // Setup where the item is not yet on screen.
    return [objectName](AppSession& s, const Before&) {
        return expect(s.Shown(objectName), u"%1 is not on screen"_s.arg(objectName));
    };
}

Check closed(const QString& objectName)
{
    // Passes as well for something that never opened, so a row using it has to start with the item
    // on screen.
    return [objectName](AppSession& s, const Before&) {
        return expect(!s.Shown(objectName), u"%1 is still on screen"_s.arg(objectName));
    };
}

// The dialog closed and the category is gone from the page and the stored files, or still
// on both.
Check categoryRemoved(bool removed)
{
    return [removed](AppSession& s, const Before& before) {
        const bool listed = s.Shown(u"category_"_s + Categories[2]);
        // With `removed` true the category must be unlisted and the files changed; with false it
        // must be listed and the files as they were. In both cases the dialog has to be gone, so a
        // cancel that quietly writes something fails too.
        return expect(
            !s.Shown(u"confirmationModal"_s) && listed != removed &&
                (ui::FolderSnapshot(before.folder) != before.files) == removed,
            u"the dialog shows %1, the category is listed %2"_s.arg(s.Shown(u"confirmationModal"_s))
                .arg(listed));
    };
}

// The home page shows another quote than before the press: the one pressed.
QString quoteOnHome(AppSession& s, const Before& before)
{
    // Another Check is used as a plain function here: its empty answer means that Home alone is
    // showing. Only then is the manager's current quote compared with the one from before the
    // press.
    return expect(pageShown(u"Home"_s)(s, before).isEmpty() &&
                      s.Home()->globalManager()->CurrentTovi() != before.quote,
                  u"the home page shows \"%1\""_s.arg(s.Text(u"quoteText"_s)));
}

QString quoteChanged(AppSession& s, const Before& before)
{
    // An empty text differs from the old quote too, so emptiness is ruled out first.
    return expect(!s.Text(u"quoteText"_s).isEmpty() && s.Text(u"quoteText"_s) != before.quoteText,
                  u"the quote on screen is still \"%1\""_s.arg(before.quoteText));
}

QString nothingChanged(AppSession& s, const Before& before)
{
    // Pressing the tab of the page one is already on must leave the quote alone and open nothing
    // over it.
    return expect(s.Text(u"quoteText"_s) == before.quoteText && s.Shown(u"Home"_s) &&
                      !s.Shown(u"PicturePage"_s) && !s.Shown(u"shareSheet"_s),
                  u"the home page changed"_s);
}

QString stripShown(AppSession& s, const Before&)
{
    // The strip takes the place of the bar, so the new-quote button has to be out of view.
    // category2 in view tells that the strip was built as far as its third entry.
    return expect(inView(s, u"categoryStrip"_s) && inView(s, u"category2"_s) &&
                      !inView(s, u"generateButton"_s),
                  u"the category strip is not open over the bar"_s);
}

QString barCollapsed(AppSession& s, const Before&)
{
    // Serves both ways back to the plain bar, pressing extend a second time and closing the strip,
    // which is why it asks for neither the extra actions nor the strip.
    return expect(inView(s, u"generateButton"_s) && inView(s, u"heartButton"_s) &&
                      !inView(s, u"imageButton"_s) && !s.Shown(u"categoryStrip"_s),
                  u"the bar is not back to the new-quote button and the actions"_s);
}

QString extraActionsShown(AppSession& s, const Before&)
{
    // The reverse of barCollapsed(): the extra actions take the new-quote button's place, so
    // finding both in view means that the slide did not finish.
    return expect(inView(s, u"imageButton"_s) && inView(s, u"copyButton"_s) &&
                      !inView(s, u"generateButton"_s),
                  u"the extra actions did not slide in"_s);
}

QString picturePageShown(AppSession& s, const Before&)
{
    QQuickItem* page = s.Item(u"PicturePage"_s);
    // Full opacity is wanted, since a page still fading in already counts as visible.
    return expect(page && page->isVisible() && qFuzzyCompare(AppSession::Opacity(page), 1.0) &&
                      inView(s, u"saveButton"_s),
                  u"the picture page is not on screen"_s);
}

QString picturePageClosed(AppSession& s, const Before&)
{
    // The quote in view shows that the home page is uncovered, and not just that the picture page
    // went away.
    return expect(!s.Shown(u"PicturePage"_s) && inView(s, u"quoteText"_s),
                  u"the picture page did not close onto the home page"_s);
}

QString quoteCopied(AppSession& s, const Before& before)
{
    // One more text than before, and the manager's full quote rather than what the screen draws.
    // The size test comes first, so last() is not reached on an empty list. The toast is read
    // after the settling time and must outlast it.
    return expect(
        s.CopiedTexts().size() == before.copied + 1 && s.CopiedTexts().last() == before.quote &&
            s.Shown(u"toast"_s) &&
            s.Text(u"toastText"_s) == CommonVariables::Gestures_SuccessfullyCopied,
        u"copied %1, toast \"%2\""_s.arg(s.CopiedTexts().join(u" | "), s.Text(u"toastText"_s)));
}

QString shareSheetShown(AppSession& s, const Before& before)
{
    // Compared with the manager's quote, so a text shortened for the sheet would fail.
    return expect(s.Shown(u"shareSheet"_s) && s.Text(u"shareText"_s) == before.quote &&
                      inView(s, u"shareCopy"_s) && inView(s, u"shareCancel"_s),
                  u"the share sheet does not offer the quote"_s);
}

QString shareSheetCopied(AppSession& s, const Before& before)
{
    // The copy is judged by the same rules as the bar's copy button, and its message comes first;
    // the sheet is looked at only when the copy was right.
    const QString copied = quoteCopied(s, before);
    return !copied.isEmpty() ? copied
                             : expect(!s.Shown(u"shareSheet"_s), u"the share sheet stayed"_s);
}

// The desktop's mail program was handed the quote, through the app's link opener.
QString shareSheetMailed(AppSession& s, const Before& before)
{
    // The whole address is compared with the one DesktopShare builds for this quote, so a wrong
    // subject, body or encoding shows up as a difference.
    const QList<QUrl>& opened = s.Links().opened;
    return expect(!opened.isEmpty() &&
                      opened.constLast() == platform::DesktopShare::MailtoUrl(before.quote) &&
                      !s.Shown(u"shareSheet"_s),
                  u"no e-mail with the quote was asked for, or the sheet stayed"_s);
}

QString shareSheetClosed(AppSession& s, const Before& before)
{
    // Guards against a cancel that closes the sheet but copies on the way out. The backdrop row
    // uses it as well, so a press beside the sheet must mean the same as cancel.
    return expect(!s.Shown(u"shareSheet"_s) && s.CopiedTexts().size() == before.copied,
                  u"the share sheet stayed, or something was copied"_s);
}

QString quoteFiled(AppSession& s, const Before&)
{
    favorites::FavoritesLogicHandler* favorites = s.Main()->favorites()->logic();
    // The folder is fresh, so a count of 1 under entry 1 is the quote just filed. The second test
    // ties it to the quote on the home page, as the count alone does not say which quote it was.
    const bool filed = favorites->GetCategoryQuotesCount(Categories[1]) == 1 &&
                       favorites->CheckThisForFavorite(s.Home()->globalManager()->CurrentTovi());
    QQuickItem* heart = s.Item(u"heartButton"_s);
    // The heart's state is read from its label, so a change of this wording in the page has to be
    // made here too.
    const bool heartFilled =
        heart && heart->property("text").toString() == u"Elimină din favorite"_s;
    return expect(filed && heartFilled && !s.Shown(u"categoryStrip"_s) &&
                      inView(s, u"generateButton"_s),
                  u"the quote was not filed under %1 with the strip closed"_s.arg(Categories[1]));
}

Check templateChosen(int thumbnail)
{
    return [thumbnail](AppSession& s, const Before&) {
        // Three signs have to agree: the marker stands over the thumbnail within a pixel, the one
        // preview shown is its own, and the name matches. The marker slides, so its place means
        // something only once the press has settled.
        const QRectF marker = s.SceneRect(u"templateMarker"_s);
        const QRectF chosen = s.SceneRect(u"thumbnail%1"_s.arg(thumbnail));
        QStringList previews;
        // Goes over all the templates, so an old preview left visible under the new one is caught:
        // after choosing 2 the list must be just "2".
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
    // The overlay must still be up after the settling time: the save is held until FinishSave()
    // lets it end, which makes the in-between state testable.
    if (!s.Shown(u"savingPage"_s))
        return u"no saving overlay"_s;
    QString failure;
    if (!s.FinishSave(failure))
        return failure;
    // One picture, so a save carried out twice fails, and the overlay gone once the save is over.
    return expect(s.Gallery().saved.size() == 1 && !s.Shown(u"savingPage"_s),
                  u"%1 pictures in the gallery"_s.arg(s.Gallery().saved.size()));
}

// Every clickable control of the pages there are, one row each.
QList<Control> controls()
{
    // Rows do not depend on each other or on their order, since each is run in an app and a folder
    // of its own. What a row needs beforehand belongs in its Setup, not in an earlier row.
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
        {u"own quotes: back"_s, u"ownQuotesBack"_s,
         [](AppSession& s) { return favoritesPage(s) && clickAndSettle(s, u"openOwnQuotes"_s); },
         pageShown(u"Favorites"_s)},
        {u"own quotes: a new one"_s, u"addOwnQuote"_s, ownQuotesPage, shown(u"ownQuoteEditor"_s)},
        {u"own quotes: the editor cancelled"_s, u"cancelOwnQuote"_s,
         [](AppSession& s) { return ownQuotesPage(s) && clickAndSettle(s, u"addOwnQuote"_s); },
         closed(u"ownQuoteEditor"_s)},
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
        {u"share: e-mail"_s, u"shareEmail"_s, shareSheetOpen, shareSheetMailed},
        {u"share: cancel"_s, u"shareCancel"_s, shareSheetOpen, shareSheetClosed},
        {u"category strip: close"_s, u"closeCategories"_s, stripOpen, barCollapsed},
        {u"category strip: a category"_s, u"category1"_s, stripOpen, quoteFiled},
        {u"picture page: close"_s, u"closePicture"_s, picturePageOpen, picturePageClosed},
        {u"picture page: save"_s, u"saveButton"_s, picturePageOpen, pictureSaved},
    };
    // Takes its length from TemplatePrefab::Count, so a new template gets its row by itself.
    // TemplateNames needs a name for it as well, or templateChosen() would index past the list's
    // end.
    for (int i = 0; i < home::TemplatePrefab::Count; ++i)
        rows.append({u"picture page: thumbnail %1"_s.arg(i), u"thumbnail%1"_s.arg(i),
                     picturePageShowing(i), templateChosen(i)});
    rows.append({
        {u"key help: a click closes it"_s, u"closeKeyHelp"_s, keyHelpOpen, closed(u"keyHelp"_s)},
        {u"home: read aloud"_s, u"readAloudButton"_s, homePage,
         [](AppSession& s, const Before& before) {
             // Compares the first twelve characters of the quote on screen and leaves open what is
             // spoken around or after them.
             return expect(s.Speech().said.size() == 1 &&
                               s.Speech().said.last().contains(before.quoteText.left(12)),
                           u"nothing was read aloud"_s);
         }},
        {u"share: by e-mail"_s, u"shareEmail"_s, shareSheetOpen, closed(u"shareSheet"_s)},
        {u"share: beside the sheet"_s, u"shareBackdrop"_s, shareSheetOpen, shareSheetClosed},

        {u"settings: notifications"_s, u"openNotifications"_s, settingsPage,
         pageShown(u"Notifications"_s)},
        {u"settings: updates"_s, u"openUpdates"_s, settingsPage, pageShown(u"Updates"_s)},
        {u"settings: send a quote"_s, u"openRequest"_s, settingsPage, pageShown(u"Request"_s)},
        {u"settings: rate the app"_s, u"evaluate"_s, settingsPage, linkOpened(u"https://"_s)},
        {u"settings: write to us"_s, u"contactUs"_s, settingsPage, linkOpened(u"mailto:"_s)},
        {u"settings: privacy"_s, u"policy"_s, settingsPage, linkOpened(u"/privacy"_s)},
        {u"settings: terms"_s, u"terms"_s, settingsPage, linkOpened(u"/terms"_s)},
        {u"settings: facebook"_s, u"facebook"_s, settingsPage, linkOpened(u"facebook"_s)},
        {u"settings: instagram"_s, u"instagram"_s, settingsPage, linkOpened(u"instagram"_s)},
        {u"settings: music off"_s, u"musicToggle"_s, settingsPage, switchStored(u"musicToggle"_s)},
        {u"settings: another music"_s, u"musicCard2"_s, settingsPage,
         [](AppSession& s, const Before& before) {
             // The playing mark and the stored files are both asked for, since a track that plays
             // but is not stored would be lost at the next start.
             return expect(s.Shown(u"musicCard2Playing"_s) &&
                               ui::FolderSnapshot(before.folder) != before.files,
                           u"the second track is not shown playing, or not stored"_s);
         }},
        {u"settings: a file of one's own"_s, u"addMusic"_s, settingsPage,
         [](AppSession& s, const Before&) {
             // Counts how often the picker was opened; choosing a file is not part of this row.
             return expect(s.AudioFilePicker().opened == 1, u"no file picker"_s);
         }},
        {u"settings: a template in full screen"_s, u"settingsTemplate1"_s, settingsPage,
         shown(u"templatePreview"_s)},
        {u"settings: the full-screen template closes"_s, u"closeTemplatePreview"_s,
         templatePreviewOpen, closed(u"templatePreview"_s)},

        {u"gestures: double tap"_s, u"gestureDoubleTap"_s, gesturesPage,
         switchStored(u"gestureDoubleTap"_s)},
        {u"gestures: swipe"_s, u"gestureSwipe"_s, gesturesPage, switchStored(u"gestureSwipe"_s)},
        {u"gestures: long press"_s, u"gestureLongPress"_s, gesturesPage,
         switchStored(u"gestureLongPress"_s)},

        {u"notifications: back"_s, u"notificationsBack"_s, notificationsPage,
         pageShown(u"Settings"_s)},
        {u"notifications: new lists"_s, u"newQuotes"_s, notificationsPage,
         switchStored(u"newQuotes"_s)},
        {u"notifications: random quotes"_s, u"randomQuotes"_s, notificationsPage,
         switchStored(u"randomQuotes"_s)},
        {u"notifications: more a day"_s, u"quotesPlus"_s, schedulePanel,
         textStored(u"quotesNumberText"_s)},
        {u"notifications: fewer a day"_s, u"quotesMinus"_s,
         [](AppSession& s) { return schedulePanel(s) && clickAndSettle(s, u"quotesPlus"_s); },
         textStored(u"quotesNumberText"_s)},
        {u"notifications: a day"_s, u"day2"_s, schedulePanel,
         [](AppSession& s, const Before& before) {
             QQuickItem* day = s.Item(u"day2"_s);
             // A day has no "Switch" indicator, so before.checked was read from the same `chosen`
             // property. Being unequal is enough, whichever way the day stood before.
             return expect(day && day->property("chosen") != before.checked &&
                               ui::FolderSnapshot(before.folder) != before.files,
                           u"Wednesday did not change, or was not stored"_s);
         }},
        {u"notifications: from"_s, u"fromDate"_s, schedulePanel, shown(u"changeTimeModal"_s)},
        {u"notifications: until"_s, u"toDate"_s, schedulePanel, shown(u"changeTimeModal"_s)},
        // No favorites and no own quotes in the folder: those two say why.
        {u"notifications: quotes from the favorites"_s, u"sourceFavorites"_s, notificationsPage,
         sourceChosen(u"sourceFavorites"_s, true)},
        {u"notifications: quotes of my own"_s, u"sourceOwn"_s, notificationsPage,
         sourceChosen(u"sourceOwn"_s, true)},
        {u"notifications: all the quotes"_s, u"sourceAll"_s, favoritesAsTheSource,
         sourceChosen(u"sourceAll"_s, false)},
        {u"notifications: time dialog cancelled"_s, u"closeChangeTime"_s, timeDialogOpen,
         closed(u"changeTimeModal"_s)},
        {u"notifications: time dialog saved"_s, u"confirmChangeTime"_s, timeDialogOpen,
         [](AppSession& s, const Before& before) {
             // Saves without touching the time, so even an unaltered dialog has to leave a
             // difference in the files.
             return expect(!s.Shown(u"changeTimeModal"_s) &&
                               ui::FolderSnapshot(before.folder) != before.files,
                           u"the dialog stayed, or nothing was stored"_s);
         }},

        {u"favorites: another category"_s, u"tab1"_s, favoritesPage,
         [](AppSession& s, const Before&) {
             // tab1 is the second category, so this is a change from the page's first tab.
             QQuickItem* tab = s.Item(u"tab1"_s);
             return expect(tab && tab->property("isActive").toBool(),
                           u"the second category is not the chosen one"_s);
         }},
        {u"favorites: a quote opens at home"_s, u"favorite0/quoteText"_s, favoritesWithAQuote,
         [](AppSession& s, const Before& before) { return quoteOnHome(s, before); }},
        {u"categories: a new one"_s, u"addCategory"_s,
         [](AppSession& s) {
             // The name must be typed before the press, as the row presses addCategory and nothing
             // after it.
             return categoriesPage(s) && typeInto(s, u"categoryNameInput"_s, u"Vise"_s);
         },
         [](AppSession& s, const Before& before) {
             // The list entry is named after the typed word, so finding "category_Vise" shows that
             // the name came through whole.
             return expect(s.Shown(u"category_Vise"_s) &&
                               ui::FolderSnapshot(before.folder) != before.files,
                           u"the new category is not listed, or not stored"_s);
         }},
        {u"categories: removal asked"_s, u"remove_"_s + Categories[2], categoriesPage,
         shown(u"confirmationModal"_s)},
        {u"categories: removal cancelled"_s, u"cancelRemove"_s, removalAsked,
         categoryRemoved(false)},
        {u"categories: removal confirmed"_s, u"confirmRemove"_s, removalAsked,
         categoryRemoved(true)},

        {u"search: the search button"_s, u"searchButton"_s, searchTyped,
         [](AppSession& s, const Before&) {
             // searchedKeyword must repeat the word typed, which tells results for this word from
             // a list that was merely filled.
             return expect(s.Shown(u"resultSearching"_s) && inView(s, u"result0"_s) &&
                               s.Text(u"searchedKeyword"_s) == u"ta"_s,
                           u"no results for the typed word"_s);
         }},
        {u"search: search again"_s, u"searchAgain"_s, searchResults,
         [](AppSession& s, const Before&) {
             // Both views are checked, so that the start view appearing on top of results that
             // stayed does not pass.
             return expect(s.Shown(u"startSearching"_s) && !s.Shown(u"resultSearching"_s),
                           u"the results stayed"_s);
         }},
        {u"search: a result opens at home"_s, u"result0/quoteText"_s, searchResults,
         [](AppSession& s, const Before& before) {
             // Read after the press, so the result row has to outlive the change of page. The
             // empty-text test keeps a vanished row from matching an empty quote.
             QQuickItem* row = s.Item(u"result0"_s);
             const QString chosen = row ? row->property("storedText").toString() : QString();
             return expect(pageShown(u"Home"_s)(s, before).isEmpty() && !chosen.isEmpty() &&
                               s.Home()->globalManager()->CurrentTovi() == chosen,
                           u"the home page shows \"%1\""_s.arg(s.Text(u"quoteText"_s)));
         }},

        {u"updates: back"_s, u"Updates/backButton"_s, settingsChild(u"openUpdates"_s, u"Updates"_s),
         pageShown(u"Settings"_s)},
        {u"updates: check"_s, u"checkForUpdatesBtn"_s,
         settingsChild(u"openUpdates"_s, u"Updates"_s), shown(u"availabilityText"_s)},
        {u"request: back"_s, u"Request/backButton"_s, settingsChild(u"openRequest"_s, u"Request"_s),
         pageShown(u"Settings"_s)},
        {u"request: send, empty"_s, u"submitButton"_s,
         settingsChild(u"openRequest"_s, u"Request"_s), shown(u"quoteError"_s)},

        // What a screen reader presses does what a click does.
        {u"accessible: the settings tab"_s, u"navSettings"_s, homePage, pageShown(u"Settings"_s),
         Press::Accessible},
        {u"accessible: the favorites tab"_s, u"navFavorites"_s, homePage, pageShown(u"Favorites"_s),
         Press::Accessible},
        {u"accessible: a file of one's own"_s, u"addMusic"_s, settingsPage,
         [](AppSession& s, const Before&) {
             return expect(s.AudioFilePicker().opened == 1, u"no file picker"_s);
         },
         Press::Accessible},
        {u"accessible: a new own quote"_s, u"addOwnQuote"_s, ownQuotesPage,
         shown(u"ownQuoteEditor"_s), Press::Accessible},
        {u"accessible: a switch row"_s, u"gestureSwipe"_s, gesturesPage,
         switchStored(u"gestureSwipe"_s), Press::Accessible},
        {u"accessible: a settings row"_s, u"openGestures"_s, settingsPage, pageShown(u"Gestures"_s),
         Press::Accessible},
        {u"accessible: a page's back"_s, u"gesturesBack"_s, gesturesPage, pageShown(u"Settings"_s),
         Press::Accessible},
        {u"accessible: a dialog's answer"_s, u"cancelRemove"_s, removalAsked,
         categoryRemoved(false), Press::Accessible},
        {u"accessible: a day"_s, u"day2"_s, schedulePanel,
         [](AppSession& s, const Before& before) {
             QQuickItem* day = s.Item(u"day2"_s);
             // Looks at the screen state alone; the storing is checked by the row that clicks the
             // same day.
             return expect(day && day->property("chosen") != before.checked,
                           u"Wednesday did not change"_s);
         },
         Press::Accessible},
        {u"accessible: a source of the quotes"_s, u"sourceOwn"_s, notificationsPage,
         sourceChosen(u"sourceOwn"_s, true), Press::Accessible},
        {u"accessible: a quote of the favorites"_s, u"favorite0/quoteText"_s, favoritesWithAQuote,
         [](AppSession& s, const Before& before) { return quoteOnHome(s, before); },
         Press::Accessible},
    });
    return rows;
}

} // namespace

// Declared in a .cpp file, so the moc output has to be included at the end of this file for the
// slots to be known.
class TestUiControls : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Called once by Qt Test before the first row, hence the place for set-up that the whole
    // process shares.
    void initTestCase() { ui::PrepareApplication(); }

    // Qt Test pairs this with the slot of the same name without "_data" and runs that slot once
    // per row added here.
    void everyControlDoesWhatItShows_data()
    {
        // The name and type must match the QFETCH in the test, which looks the value up by both.
        QTest::addColumn<int>("index");
        // A row carries its index and not the Control. This holds as long as controls() gives the
        // same rows in the same order at each call, so nothing in it may depend on time or on
        // state.
        const QList<Control> rows = controls();
        for (int i = 0; i < rows.size(); ++i)
            QTest::newRow(qPrintable(rows[i].row)) << i;
    }
    void everyControlDoesWhatItShows()
    {
        QFETCH(int, index);
        // A copy, because the list it comes from is a temporary that is gone at the end of this
        // line.
        const Control control = controls().at(index);
        // The folder and the preferences are declared before the session, so they are destroyed
        // after it and the app never outlives its storage.
        QTemporaryDir folder;
        MemoryPreferences preferences;
        // Three categories, so the heart opens the strip.
        QVERIFY(ui::PrepareLaterRun(folder.path(), preferences, Categories));
        AppSession s(folder.path(), preferences);
        s.Start();
        QVERIFY(s.Loaded());
        // Waits for the scene, the page, a quote and the end of the veil, and fails the row if
        // they do not come. The order matters: Home() is tested before globalManager() is called
        // on it.
        QVERIFY(s.RunUntil([&] {
            return s.Scene() == CommonVariables::ScenesApplication && s.Home() &&
                   s.Home()->globalManager()->hasQuote() && !s.Shown(u"sceneVeil"_s);
        }));
        settle(s);

        QVERIFY2(control.before(s), "the state before the press was not reached");
        // Scrolling belongs before the Before is taken, so that nothing it brings about is counted
        // as an effect of the press.
        reveal(s, control.objectName);
        // Looked up only now, since the Setup may have rebuilt the lists that hold the control.
        QQuickItem* item = find(s, control.objectName);
        QVERIFY2(item, "no such control");
        // A switch row's state is its indicator's; a day's, whether it is chosen.
        QQuickItem* indicator = s.Item(control.objectName + u"Switch"_s);
        // For gestureSwipe this reads `checked` of "gestureSwipeSwitch", for day2 the day's own
        // `chosen`. A control with neither property gives an invalid QVariant, which
        // switchStored() refuses.
        const QVariant checked =
            indicator ? indicator->property("checked") : item->property("chosen");
        // Taken after the Setup and as near to the press as possible, so what differs later comes
        // from the press. The values stand in the order of Before's fields, and the two quote
        // strings could be swapped without the compiler noticing.
        const Before before{
            s.Text(u"quoteText"_s),           s.Home()->globalManager()->CurrentTovi(),
            s.CopiedTexts().size(),           checked,
            s.Text(u"quotesNumberText"_s),    folder.path(),
            ui::FolderSnapshot(folder.path())};
        // Asked for the accessible press as well, which would otherwise work on a control that the
        // user cannot see.
        QVERIFY2(inView(s, control.objectName), "the control is not on screen to be pressed");
        if (control.press == Press::Click)
            QVERIFY(s.Click(item));
        else
            QVERIFY2(pressAccessibly(s, control.objectName), "no press action");
        // The checks read places and opacities, which are still moving right after the press.
        settle(s);
        const QString wrong = control.after(s, before);
        QVERIFY2(wrong.isEmpty(), qPrintable(wrong));
    }
};

QTEST_MAIN(TestUiControls)
#include "tst_ui_controls.moc"
