// The keyboard on the real window: each key reaches the same controller operation as its
// button or gesture, with the gestures switched off in the settings to show that the keys do
// not depend on them; single letters rest while a text field has the keyboard.

#include "LaterRun.h"
#include "UiHarness.h"

#include <QQmlComponent>
#include <QQmlEngine>
#include <QTemporaryDir>
#include <QTest>
#include <QtQml/QQmlExtensionPlugin>

// Drives a real window with simulated key presses and checks what the controllers did in response.
// The main test is a table: a row names a page, some preparatory steps, one key and an expected
// effect, and runs against its own fresh session. A snapshot of controller state is taken after
// the steps and again after the key, so that only the key's own effect is compared. The effect
// string then selects which checks run, and a last group of checks confirms that the other fields
// did not move. A second, smaller test covers reading aloud with and without a voice.
Q_IMPORT_QML_PLUGIN(ToviPlugin)

using namespace Qt::StringLiterals;
using platform::doubles::MemoryPreferences;
using ui::AppSession;

namespace {

struct Key {
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
};

// The keys by the names the help overlay gives them.
Key keyNamed(const QString& name)
{
    // Built once, on the first call. The table rows use these names both for steps and for the key
    // under test; a name that is not listed comes back as Qt::Key_unknown, so a new row with a new
    // key needs an entry here first.
    static const QHash<QString, Key> keys{
        {u"Space"_s, {Qt::Key_Space, {}}},
        {u"N"_s, {Qt::Key_N, {}}},
        {u"Left"_s, {Qt::Key_Left, {}}},
        {u"Right"_s, {Qt::Key_Right, {}}},
        {u"F"_s, {Qt::Key_F, {}}},
        {u"R"_s, {Qt::Key_R, {}}},
        {u"Ctrl+C"_s, {Qt::Key_C, Qt::ControlModifier}},
        {u"Ctrl+S"_s, {Qt::Key_S, Qt::ControlModifier}},
        {u"F1"_s, {Qt::Key_F1, {}}},
        {u"?"_s, {Qt::Key_Question, {}}},
        {u"Escape"_s, {Qt::Key_Escape, {}}},
        {u"Return"_s, {Qt::Key_Return, {}}},
        {u"Tab"_s, {Qt::Key_Tab, {}}},
    };
    return keys.value(name, {Qt::Key_unknown, {}});
}

// What the page looks like to the controllers, to compare before and after a key.
struct State {
    // The two sizes are the lengths of the history on either side of the current quote, and copied
    // and said count what has been copied or spoken since the session began. Counts let a row
    // demand exactly one more, not just some activity.
    QString quote;
    qsizetype back = 0;
    qsizetype forward = 0;
    bool favorite = false;
    qsizetype copied = 0;
    qsizetype said = 0;
    bool pictures = false;
    bool help = false;
};

// The returned braces fill State by position, so their order must follow the field order. Swapping
// two neighbours of the same type, such as back and forward, would still compile and make the rows
// check the wrong side.
State stateOf(AppSession& s)
{
    home::HomeScope* home = s.Home();
    home::GlobalManager* page = home->globalManager();
    return {page->CurrentTovi(),          page->LeftQuotes.size(), page->RightQuotes.size(),
            page->isFavorite(),           s.CopiedTexts().size(),  s.Speech().said.size(),
            home->picturePage()->shown(), s.Shown(u"keyHelp"_s)};
}

// A text field in the window with the keyboard, as the search page has one.
QQuickItem* focusTextField(AppSession& s, QQmlEngine& engine)
{
    // The field is made from inline QML, so it needs an engine but no file of its own. If the text
    // fails to compile, create() yields null, the cast stays null, and the caller's QVERIFY stops
    // the row.
    QQmlComponent component(&engine);
    component.setData("import QtQuick\nTextInput { width: 200; height: 40 }", QUrl());
    auto* field = qobject_cast<QQuickItem*>(component.create());
    if (!field)
        return nullptr;
    field->setParentItem(s.Window()->contentItem());
    // Focus can only be taken inside a window's scene, so the parent item has to be set first.
    field->forceActiveFocus();
    s.ProcessEvents();
    return field;
}

} // namespace

// Qt Test pairs functions by name: keyTable_data fills the table and keyTable then runs once for
// each row. The slots must stay private slots to be found and run as tests.
class TestUiKeyboard : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Runs once, before the first row, so the preparation covers both tests.
    void initTestCase() { ui::PrepareApplication(); }

    // Each row: the page, the steps before (keys; "typing" for a focused text field;
    // "focus:name" for Tab pressed until that control has the keyboard), the key, and what it
    // must have done.
    void keyTable_data()
    {
        // The values streamed into a row must come in this column order and with these types, and
        // QFETCH below asks for them by the same names.
        QTest::addColumn<QString>("page");
        QTest::addColumn<QStringList>("before");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("effect");

        QTest::newRow("Space: new quote")
            << u"Home"_s << QStringList{} << u"Space"_s << u"new quote"_s;
        QTest::newRow("N: new quote") << u"Home"_s << QStringList{} << u"N"_s << u"new quote"_s;
        // The session is fresh, so there is nothing ahead in the history and Right has to fetch a
        // quote. The row with N and Left before it covers the other case, where Right only moves
        // forward.
        QTest::newRow("Right at the end: new quote")
            << u"Home"_s << QStringList{} << u"Right"_s << u"new quote"_s;
        QTest::newRow("Left: back") << u"Home"_s << QStringList{u"N"_s} << u"Left"_s << u"back"_s;
        QTest::newRow("Left with no history: nothing")
            << u"Home"_s << QStringList{} << u"Left"_s << u"nothing"_s;
        QTest::newRow("Right after Left: forward")
            << u"Home"_s << QStringList{u"N"_s, u"Left"_s} << u"Right"_s << u"forward"_s;
        QTest::newRow("F: heart") << u"Home"_s << QStringList{} << u"F"_s << u"favorite"_s;
        // The heart's own rule: ignored while its log line runs.
        QTest::newRow("F during the log line: ignored")
            << u"Home"_s << QStringList{u"F"_s} << u"F"_s << u"nothing"_s;
        QTest::newRow("Ctrl+C: copy") << u"Home"_s << QStringList{} << u"Ctrl+C"_s << u"copied"_s;
        QTest::newRow("Ctrl+S: picture page")
            << u"Home"_s << QStringList{} << u"Ctrl+S"_s << u"pictures"_s;
        QTest::newRow("Escape: picture page closed")
            << u"Home"_s << QStringList{u"Ctrl+S"_s} << u"Escape"_s << u"home"_s;
        QTest::newRow("Escape at home: stays")
            << u"Home"_s << QStringList{} << u"Escape"_s << u"nothing"_s;
        QTest::newRow("R: read aloud") << u"Home"_s << QStringList{} << u"R"_s << u"read aloud"_s;
        QTest::newRow("F1: help") << u"Home"_s << QStringList{} << u"F1"_s << u"help"_s;
        QTest::newRow("?: help") << u"Home"_s << QStringList{} << u"?"_s << u"help"_s;
        QTest::newRow("Escape: help closed")
            << u"Home"_s << QStringList{u"F1"_s} << u"Escape"_s << u"nothing"_s;
        // The effect is help, not nothing: the overlay must still be up after N and the quote
        // behind it unchanged.
        QTest::newRow("help open: letters rest")
            << u"Home"_s << QStringList{u"F1"_s} << u"N"_s << u"help"_s;
        QTest::newRow("typing: N rests")
            << u"Home"_s << QStringList{u"typing"_s} << u"N"_s << u"nothing"_s;
        QTest::newRow("typing: Space rests")
            << u"Home"_s << QStringList{u"typing"_s} << u"Space"_s << u"nothing"_s;
        QTest::newRow("typing: F rests")
            << u"Home"_s << QStringList{u"typing"_s} << u"F"_s << u"nothing"_s;
        QTest::newRow("typing: Ctrl+C is the field's")
            << u"Home"_s << QStringList{u"typing"_s} << u"Ctrl+C"_s << u"nothing"_s;
        // Return acts on whatever control has the keyboard, so the row first walks there with Tab.
        QTest::newRow("Tab to the new-quote button, Return")
            << u"Home"_s << QStringList{u"focus:generateButton"_s} << u"Return"_s << u"new quote"_s;

        QTest::newRow("Settings: Tab to Gestures, Return")
            << u"Settings"_s << QStringList{u"focus:openGestures"_s} << u"Return"_s
            << u"page:Gestures"_s;
        QTest::newRow("Settings: Escape")
            << u"Settings"_s << QStringList{} << u"Escape"_s << u"page:Home"_s;
        QTest::newRow("Settings: N is no new quote")
            << u"Settings"_s << QStringList{} << u"N"_s << u"nothing"_s;
        QTest::newRow("Gestures: Tab to the swipe switch, Space")
            << u"Gestures"_s << QStringList{u"focus:gestureSwipe"_s} << u"Space"_s
            << u"switch:gestureSwipeSwitch"_s;
        QTest::newRow("Gestures: Escape")
            << u"Gestures"_s << QStringList{} << u"Escape"_s << u"page:Home"_s;
        QTest::newRow("Favorites: Tab to Citatele mele, Return")
            << u"Favorites"_s << QStringList{u"focus:openOwnQuotes"_s} << u"Return"_s
            << u"page:OwnQuotes"_s;
        QTest::newRow("OwnQuotes: Tab to add, Return")
            << u"OwnQuotes"_s << QStringList{u"focus:addOwnQuote"_s} << u"Return"_s
            << u"shown:ownQuoteEditor"_s;
        // Return on the add button opens the editor, and Escape must then leave the page where it
        // is. The later row without the editor shows the same key going to Home.
        QTest::newRow("OwnQuotes: Escape closes the editor")
            << u"OwnQuotes"_s << QStringList{u"focus:addOwnQuote"_s, u"Return"_s} << u"Escape"_s
            << u"page:OwnQuotes"_s;
        QTest::newRow("Notifications: Tab to my own quotes, Space")
            << u"Notifications"_s << QStringList{u"focus:sourceOwn"_s} << u"Space"_s
            << u"chosen:sourceOwn"_s;
        QTest::newRow("Notifications: Tab to the favorites, Return")
            << u"Notifications"_s << QStringList{u"focus:sourceFavorites"_s} << u"Return"_s
            << u"chosen:sourceFavorites"_s;
        QTest::newRow("OwnQuotes: Escape")
            << u"OwnQuotes"_s << QStringList{} << u"Escape"_s << u"page:Home"_s;
    }

    void keyTable()
    {
        QFETCH(QString, page);
        QFETCH(QStringList, before);
        QFETCH(QString, key);
        QFETCH(QString, effect);

        // The folder and preferences are new for each row, so favorites or history from one row
        // cannot reach the next. They are declared before the session and so are destroyed after
        // it.
        QTemporaryDir folder;
        MemoryPreferences preferences;
        core::Gestures off;
        off.SlideTap = off.LongTap = off.DoubleTap = false;
        QVERIFY(ui::prepareLaterRun(folder.path(), preferences, off));
        AppSession s(folder.path(), preferences);
        QVERIFY(ui::openHome(s));
        startup::PagesManipulator* pages = s.Main()->pages();
        // Home is where openHome leaves the session, so those rows skip the switch. Others wait
        // for it to finish, since a key sent halfway could meet the wrong page.
        if (page != pages->currentPageName()) {
            pages->SwitchPageTo(page);
            QVERIFY(s.RunUntil([&] { return !pages->isSwitching(); }, 2.0));
        }
        QCOMPARE(pages->currentPageName(), page);

        QQmlEngine fieldEngine;
        QStringList shown; // the quotes in the order they were on screen
        // Index 0 is the starting quote, and each key step appends what is on screen after it. For
        // N then Left the list is first, second, first, which is why back compares with first()
        // and forward with at(1).
        shown.append(s.Home()->globalManager()->CurrentTovi());
        for (const QString& step : std::as_const(before)) {
            if (step == u"typing") {
                QVERIFY(focusTextField(s, fieldEngine));
            } else if (step.startsWith(u"focus:")) {
                // Drops the six characters of "focus:" to get the object name. The loop below
                // gives up after 30 Tabs, so a control that Tab cannot reach fails the row instead
                // of hanging it.
                QQuickItem* target = s.Item(step.mid(6));
                QVERIFY(target);
                // Tab until the control has the keyboard, as a user would.
                for (int i = 0; i < 30 && !target->hasActiveFocus(); ++i)
                    s.PressKey(Qt::Key_Tab);
                QVERIFY(target->hasActiveFocus());
            } else {
                const Key k = keyNamed(step);
                QTest::keyClick(s.Window(), k.key, k.modifiers);
                // Kept short on purpose for the row that presses F twice: the second F must arrive
                // while the log line from the first is still running.
                s.Run(0.1);
                shown.append(s.Home()->globalManager()->CurrentTovi());
            }
        }
        // Taken after the steps, so what they changed counts as the starting point. In the double
        // F row the favorite is already true here and must stay true.
        const State was = stateOf(s);
        // The old value has to be read before the key is sent. Both "switch:" and "chosen:" are
        // seven characters long, hence mid(7); for other effects the pointer is null and the flag
        // simply false.
        QQuickItem* toggled = effect.startsWith(u"switch:") ? s.Item(effect.mid(7)) : nullptr;
        const bool wasOn = toggled && toggled->property("checked").toBool();
        QQuickItem* chosen = effect.startsWith(u"chosen:") ? s.Item(effect.mid(7)) : nullptr;
        const bool wasChosen = chosen && chosen->property("chosen").toBool();
        const Key k = keyNamed(key);
        // Catches a misspelled key name, which would otherwise make a "nothing" row pass without
        // testing anything.
        QVERIFY(k.key != Qt::Key_unknown);
        QTest::keyClick(s.Window(), k.key, k.modifiers);
        s.Run(1.0);
        const State now = stateOf(s);

        if (effect.startsWith(u"page:")) {
            // One second may not cover the whole page change, so this waits for the switch to end
            // before the name is read.
            QVERIFY(s.RunUntil([&] { return !pages->isSwitching(); }, 2.0));
            QCOMPARE(pages->currentPageName(), effect.mid(5));
        } else if (effect.startsWith(u"shown:")) {
            QVERIFY(s.Shown(effect.mid(6)));
        } else if (effect.startsWith(u"switch:")) {
            QVERIFY(toggled);
            QCOMPARE(toggled->property("checked").toBool(), !wasOn);
        } else if (effect.startsWith(u"chosen:")) {
            // The one chosen of a choice's rows, and stored.
            QVERIFY(chosen && !wasChosen);
            QVERIFY(chosen->property("chosen").toBool());
            // The highlighted row alone would not prove the choice was kept, so the stored value
            // is read too: 2 for own quotes, 1 for favorites.
            QCOMPARE(s.Root().quoteState().PersonalData.Notifications.QuotesSource,
                     effect == u"chosen:sourceOwn" ? 2 : 1);
        } else if (effect == u"new quote") {
            QVERIFY(now.quote != was.quote);
            // Exactly one more entry behind: a key handled twice would add two.
            QCOMPARE(now.back, was.back + 1);
        } else if (effect == u"back") {
            QCOMPARE(now.quote, shown.first());
            QCOMPARE(now.forward, was.forward + 1);
        } else if (effect == u"forward") {
            QCOMPARE(now.quote, shown.at(1));
            QCOMPARE(now.forward, was.forward - 1);
        } else if (effect == u"favorite") {
            QVERIFY(!was.favorite);
            QVERIFY(now.favorite);
        } else if (effect == u"copied") {
            QCOMPARE(now.copied, was.copied + 1);
            QCOMPARE(s.CopiedTexts().last(), now.quote);
        } else if (effect == u"pictures") {
            QVERIFY(now.pictures);
        } else if (effect == u"home") {
            // Confirms that the Ctrl+S step really opened the page; without this, a page that
            // never opened would look like one closed by Escape.
            QVERIFY(was.pictures);
            QVERIFY(!now.pictures);
        } else if (effect == u"read aloud") {
            QCOMPARE(now.said, was.said + 1);
            QVERIFY(s.Home()->readAloud()->speaking());
        } else if (effect == u"help") {
            QVERIFY(now.help);
            QCOMPARE(now.quote, was.quote);
        } else {
            // The last branch also catches a misspelled effect, which matches no branch above and
            // fails here.
            QCOMPARE(effect, u"nothing"_s);
        }
        // Whatever the key did, nothing else happened.
        if (effect != u"new quote" && effect != u"back" && effect != u"forward")
            QCOMPARE(now.quote, was.quote);
        // These checks run for changes of quote as well, so the favorite flag must come out the
        // same on the quote arrived at.
        if (effect != u"favorite")
            QCOMPARE(now.favorite, was.favorite);
        if (effect != u"copied")
            QCOMPARE(now.copied, was.copied);
        if (effect != u"pictures" && effect != u"home")
            QCOMPARE(now.pictures, was.pictures);
        if (effect != u"help" && effect != u"nothing")
            QVERIFY(!now.help);
        if (effect == u"nothing" && !before.contains(u"F1"_s))
            QCOMPARE(now.help, was.help);
    }

    // Without a Romanian voice the read-aloud button is not there and R does nothing; with
    // one it is there and says the quote.
    void readAloudOnlyWithAVoice_data()
    {
        QTest::addColumn<bool>("voice");
        QTest::newRow("voice") << true;
        QTest::newRow("no voice") << false;
    }
    void readAloudOnlyWithAVoice()
    {
        QFETCH(bool, voice);
        QTemporaryDir folder;
        MemoryPreferences preferences;
        QVERIFY(ui::prepareLaterRun(folder.path(), preferences, {}));
        AppSession s(folder.path(), preferences);
        // Set before home opens, so the page comes up already knowing whether there is a voice.
        s.Speech().hasVoice = voice;
        QVERIFY(ui::openHome(s));
        QCOMPARE(s.Shown(u"readAloudButton"_s), voice);
        s.PressKey(Qt::Key_R);
        s.Run(0.1);
        // Checked before the button is clicked, so any speech found here came from the key alone.
        QCOMPARE(s.Speech().said.isEmpty(), !voice);
        // Click reports whether it worked, and without a voice it is expected to fail.
        QCOMPARE(s.Click(u"readAloudButton"_s), voice);
    }
};

// Supplies main() and runs the class. The moc include after it is needed because a Q_OBJECT class
// is defined in this source file, not in a header.
QTEST_MAIN(TestUiKeyboard)
#include "tst_ui_keyboard.moc"
