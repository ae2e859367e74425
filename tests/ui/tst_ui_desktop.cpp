// The app as the desktop's assistive tools and shell meet it: every page seen through
// QAccessible (no control without a role and a Romanian name, the new quote announced) and
// the settings page's tray switch.

#include "LaterRun.h"
#include "UiHarness.h"
#include "app/QuoteOfTheDay.h"
#include "records/FavoritesList.h"

#include <QAccessible>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QtQml/QQmlExtensionPlugin>

Q_IMPORT_QML_PLUGIN(ToviPlugin)

using namespace Qt::StringLiterals;
using platform::doubles::MemoryPreferences;
using ui::AppSession;

namespace {

// Roles a user acts on: each needs a name to be found by ear.
bool interactive(QAccessible::Role role)
{
    switch (role) {
    case QAccessible::Button:
    case QAccessible::CheckBox:
    case QAccessible::RadioButton:
    case QAccessible::PageTab:
    case QAccessible::ComboBox:
    case QAccessible::EditableText:
    case QAccessible::Slider:
    case QAccessible::SpinBox:
    case QAccessible::Link:
    case QAccessible::ListItem:
    case QAccessible::MenuItem:
    case QAccessible::ButtonMenu:
    case QAccessible::ButtonDropDown:
        return true;
    default:
        return false;
    }
}

// The accessible tree as a screen reader walks it, shown objects only; what is wrong with it.
void walk(QAccessibleInterface* node, const QString& path, QStringList& problems, int& controls)
{
    if (!node || node->state().invisible)
        return;
    const QString name = node->text(QAccessible::Name);
    const QString here = path + u'/' + (name.isEmpty() ? u"?"_s : name.left(30));
    if (interactive(node->role())) {
        ++controls;
        if (name.trimmed().isEmpty())
            problems.append(u"control without a name at "_s + here);
    }
    for (int i = 0; i < node->childCount(); ++i)
        walk(node->child(i), here, problems, controls);
}

// Qt Quick's Accessible attached object of an item, if the layout gave it one.
QObject* accessibleOf(QQuickItem* item)
{
    for (QObject* child : item->children()) {
        if (qstrcmp(child->metaObject()->className(), "QQuickAccessibleAttached") == 0)
            return child;
    }
    return nullptr;
}

// A pointer or keyboard target (a MouseArea, an item Tab reaches) is covered when it, or the
// item of its control a level or two up, has a role and a name, or is marked as nothing for
// a screen reader (a blocker of clicks).
void checkTargets(QQuickItem* item, QStringList& problems)
{
    if (!item->isVisible())
        return;
    const bool pointer = item->inherits("QQuickMouseArea") && item->isEnabled();
    const bool keyboard = item->activeFocusOnTab() && item->isEnabled();
    if (pointer || keyboard) {
        bool covered = false;
        QQuickItem* up = item;
        for (int level = 0; level < 3 && up && !covered; ++level, up = up->parentItem()) {
            const QObject* attached = accessibleOf(up);
            QAccessibleInterface* node = QAccessible::queryAccessibleInterface(up);
            covered = (attached && attached->property("ignored").toBool()) ||
                      (node && node->role() != QAccessible::NoRole &&
                       node->role() != QAccessible::Client &&
                       !node->text(QAccessible::Name).trimmed().isEmpty());
        }
        if (!covered)
            problems.append(
                u"unnamed target "_s + QString::fromLatin1(item->metaObject()->className()) +
                u" \""_s + item->objectName() + u"\" in \""_s +
                (item->parentItem() ? item->parentItem()->objectName() : QString()) + u'"');
    }
    for (QQuickItem* child : item->childItems())
        checkTargets(child, problems);
}

QStringList problemsOn(AppSession& s, int& controls)
{
    QStringList problems;
    controls = 0;
    walk(QAccessible::queryAccessibleInterface(s.Window()), QString(), problems, controls);
    checkTargets(s.Window()->contentItem(), problems);
    return problems;
}

bool openLaterRun(QTemporaryDir& folder, MemoryPreferences& preferences,
                  std::optional<AppSession>& s)
{
    if (!ui::prepareLaterRun(folder.path(), preferences, {}))
        return false;
    s.emplace(folder.path(), preferences);
    return ui::openHome(*s);
}

} // namespace

class TestUiDesktop : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { ui::PrepareApplication(); }

    // Every page of the main scene, and what opens over the home page.
    void everyControlHasARoleAndAName_data()
    {
        QTest::addColumn<QString>("page");
        QTest::addColumn<QString>("open");
        for (const QString& page : app::MainScene::PageNames())
            QTest::newRow(qPrintable(page)) << page << QString();
        QTest::newRow("picture page") << u"Home"_s << u"pictures"_s;
        QTest::newRow("share sheet") << u"Home"_s << u"share"_s;
        QTest::newRow("key help") << u"Home"_s << u"help"_s;
        QTest::newRow("category strip") << u"Home"_s << u"strip"_s;
        QTest::newRow("search results") << u"Search"_s << u"results"_s;
    }
    void everyControlHasARoleAndAName()
    {
        QFETCH(QString, page);
        QFETCH(QString, open);
        QTemporaryDir folder;
        MemoryPreferences preferences;
        QVERIFY(ui::prepareLaterRun(folder.path(), preferences, {}, {u"General"_s, u"Muncă"_s}));
        // Lists with rows in them: two favorites.
        const QStringList quotes = ui::BuiltInQuotes();
        QVERIFY(core::StoredFiles(folder.path())
                    .Write(core::CommonVariables::FavoriteListPathFile,
                           core::FavoritesList{
                               {{quotes.at(0), u"General"_s}, {quotes.at(1), u"Muncă"_s}}}));
        AppSession s(folder.path(), preferences);
        QVERIFY(ui::openHome(s));
        s.Main()->pages()->SwitchPageTo(page);
        QVERIFY(s.RunUntil([&] { return s.Main()->pages()->currentPageName() == page; }, 2.0));
        if (open == u"pictures")
            QTest::keyClick(s.Window(), Qt::Key_S, Qt::ControlModifier);
        else if (open == u"share")
            QVERIFY(s.Click(u"shareButton"_s));
        else if (open == u"help")
            s.PressKey(Qt::Key_F1);
        else if (open == u"strip")
            s.PressKey(Qt::Key_F);
        else if (open == u"results") {
            QQuickItem* input = s.Item(u"searchInput"_s);
            QVERIFY(input);
            input->forceActiveFocus();
            for (char letter : {'v', 'i', 'a'})
                QTest::keyClick(s.Window(), letter);
            s.ProcessEvents();
            s.PressKey(Qt::Key_Return);
        }
        s.Run(1.5);
        if (open == u"results")
            QVERIFY(s.Shown(u"result0"_s));
        if (page == u"Favorites")
            QVERIFY(s.Item(u"quoteText"_s));

        QQuickItem* pageItem = s.Item(page);
        QVERIFY(pageItem);
        QAccessibleInterface* pageNode = QAccessible::queryAccessibleInterface(pageItem);
        QVERIFY(pageNode);
        QVERIFY(pageNode->role() != QAccessible::NoRole);
        QVERIFY(!pageNode->text(QAccessible::Name).isEmpty());

        int controls = 0;
        const QStringList problems = problemsOn(s, controls);
        QVERIFY2(problems.isEmpty(), qPrintable(problems.join(u'\n')));
        // The walk saw the page's own controls, not only an empty tree.
        QVERIFY(controls >= 3);
    }

    // The quote's text is what a screen reader hears as it changes: the quote area's name
    // changes with it, which the accessibility bridge sends on as a name change; the toast is
    // an alert whose name is its text.
    void newQuoteAndToastAreAnnounced()
    {
        QTemporaryDir folder;
        MemoryPreferences preferences;
        std::optional<AppSession> s;
        QVERIFY(openLaterRun(folder, preferences, s));
        QQuickItem* area = s->Item(u"quoteArea"_s);
        QVERIFY(area && accessibleOf(area));
        QSignalSpy renamed(accessibleOf(area), SIGNAL(nameChanged()));
        s->PressKey(Qt::Key_N);
        s->Run(0.2);
        QCOMPARE(renamed.count(), 1);
        QAccessibleInterface* node = QAccessible::queryAccessibleInterface(area);
        QCOMPARE(node->text(QAccessible::Name), s->Home()->globalManager()->currentQuoteText());
        QCOMPARE(node->role(), QAccessible::StaticText);

        QTest::keyClick(s->Window(), Qt::Key_C, Qt::ControlModifier);
        s->Run(0.3);
        QAccessibleInterface* toast = QAccessible::queryAccessibleInterface(s->Item(u"toast"_s));
        QCOMPARE(toast->role(), QAccessible::AlertMessage);
        QCOMPARE(toast->text(QAccessible::Name),
                 core::CommonVariables::Gestures_SuccessfullyCopied);
        QVERIFY(!toast->state().invisible);
    }

    // The settings page shows the tray switch only where the desktop has a tray; it is off at
    // first, and a tap turns it on in the desktop's own file, for the next run too.
    void traySwitchOnTheSettingsPage()
    {
        QTemporaryDir folder;
        MemoryPreferences preferences;
        {
            std::optional<AppSession> s;
            QVERIFY(openLaterRun(folder, preferences, s));
            s->Main()->pages()->SwitchPageTo(u"Settings"_s);
            s->Run(0.5);
            QVERIFY(!s->Shown(u"trayToggle"_s));

            app::QuoteOfTheDay* day = s->Root().quoteOfTheDay();
            day->SetTrayShown(true);
            s->Run(0.1);
            QVERIFY(s->Shown(u"trayToggle"_s));
            QVERIFY(!day->keepInTray());
            QQuickItem* scroll = s->Item(u"settingsScroll"_s);
            QQuickItem* row = s->Item(u"trayToggle"_s);
            scroll->setProperty(
                "contentY",
                row->mapToItem(scroll->property("contentItem").value<QQuickItem*>(), QPointF(0, 0))
                    .y());
            s->Grab(); // lays the moved page out before the click
            QVERIFY(s->Click(u"trayToggleSwitch"_s));
            s->Run(0.1);
            QVERIFY(day->keepInTray());
        }
        QFile file(QDir(folder.path()).filePath(app::QuoteOfTheDay::FileName));
        QVERIFY(file.open(QIODevice::ReadOnly));
        QVERIFY(QJsonDocument::fromJson(file.readAll()).object().value(u"keepInTray"_s).toBool());

        std::optional<AppSession> again;
        again.emplace(folder.path(), preferences);
        QVERIFY(ui::openHome(*again));
        again->Root().quoteOfTheDay()->SetTrayShown(true);
        QVERIFY(again->Main()->settings()->keepInTray());
    }
};

QTEST_MAIN(TestUiDesktop)
#include "tst_ui_desktop.moc"
