// The pages of the main scene as a user finds them: every page the layouts open is one the
// switcher has, each is reached by clicks from the home page, and its back control (or the
// back key) leads where the user expects. The way to each page is found by walking the app
// from the home page by the controls that say which page they open (`opens`), so a new page
// is walked without a line here.

#include "UiHarness.h"

#include "CommonVariables.h"
#include "LaterRun.h"

#include <QDirIterator>
#include <QMap>
#include <QMetaEnum>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>
#include <QtQml/QQmlExtensionPlugin>

#include <optional>

Q_IMPORT_QML_PLUGIN(ToviPlugin)

using namespace Qt::StringLiterals;
using core::CommonVariables;
using platform::doubles::MemoryPreferences;
using startup::PagesManipulator;
using ui::AppSession;

namespace {

// The layouts as the app loads them, from its resources.
const QString Layouts = u":/qt/qml/Tovi"_s;
const QString BackKey = u"the back key"_s;

// Scrolls the view the item lies in, as a user would, until the item is in the window.
void bringIntoView(AppSession& s, const QString& objectName)
{
    QQuickItem* item = s.Item(objectName);
    if (!item)
        return;
    for (QQuickItem* view = item->parentItem(); view; view = view->parentItem()) {
        if (!view->property("contentY").isValid() || !view->property("interactive").isValid())
            continue;
        auto* content = view->property("contentItem").value<QQuickItem*>();
        const double centre = item->mapRectToItem(content, item->boundingRect()).center().y();
        const double lowest =
            std::max(0.0, view->property("contentHeight").toDouble() - view->height());
        view->setProperty("contentY", std::clamp(centre - view->height() / 2, 0.0, lowest));
        break;
    }
    s.Run(0.2);
    s.Grab();
}

// Clicks each control in turn; "field=text" clicks the field and types the text into it.
bool clickThrough(AppSession& s, const QStringList& steps)
{
    for (const QString& step : steps) {
        const QString name = step.section(u'=', 0, 0);
        bringIntoView(s, name);
        if (!s.Click(name)) {
            qWarning("%s is not on screen to be clicked", qPrintable(name));
            return false;
        }
        for (const char key : step.section(u'=', 1).toLatin1())
            QTest::keyClick(s.Window(), key);
        s.Run(1.0);
        s.Grab();
    }
    return true;
}

// The one page on screen, faded in fully; empty when there is not exactly one.
QString pageOnScreen(AppSession& s)
{
    QStringList shown;
    for (const QString& name : PagesManipulator::AllPageNames()) {
        if (s.Shown(name))
            shown.append(name);
    }
    if (shown.size() != 1 || !qFuzzyCompare(AppSession::Opacity(s.Item(shown.front())), 1.0))
        return shown.join(u" + "_s);
    return shown.front();
}

// What a form asks before its control opens the next page: the fields filled in, in order.
// Sent without a server to answer, the form's result page says so and offers home.
const QMap<QString, QStringList> FilledInFirst{
    {u"submitButton"_s, {u"emailInput=ana@example.ro"_s, u"quoteInput=Rabdarea aduce roade."_s}},
};

// The page an item lies on: the page whose item holds it, or empty for what lies outside
// every page (the navigation bar).
QString pageOf(QQuickItem* item)
{
    const QStringList pages = PagesManipulator::AllPageNames();
    for (; item; item = item->parentItem()) {
        if (pages.contains(item->objectName()))
            return item->objectName();
    }
    return {};
}

// A control on screen that says which page it opens.
struct Opener {
    QString control;
    QString page;
};

// The controls on screen that open a page, on the page shown or outside every page.
QList<Opener> openersOnScreen(AppSession& s, const QString& shownPage)
{
    QList<Opener> found;
    std::function<void(QQuickItem*)> visit = [&](QQuickItem* item) {
        if (!item->isVisible())
            return;
        const QVariant opens = item->property("opens");
        if (opens.isValid() && opens.toInt() > 0 && !item->objectName().isEmpty()) {
            const QString where = pageOf(item);
            if (where.isEmpty() || where == shownPage)
                found.append({item->objectName(),
                              PagesManipulator::PageName(PagesManipulator::PageId(opens.toInt()))});
        }
        const QList<QQuickItem*> children = item->childItems();
        for (QQuickItem* child : children)
            visit(child);
    };
    visit(s.Window()->contentItem());
    return found;
}

// The page's own back control (the one its head shows), if it has one.
QString backControlOf(AppSession& s, const QString& page)
{
    QList<QQuickItem*> queue{s.Item(page)};
    while (!queue.isEmpty()) {
        QQuickItem* item = queue.takeFirst();
        if (!item)
            continue;
        // A page's head is the first item, nearest the page's own, that names a back control.
        if (item->property("backName").isValid())
            return item->property("backShown").toBool() ? item->property("backName").toString()
                                                        : QString();
        queue.append(item->childItems());
    }
    return {};
}

// The steps that lead from the home page to the page and the page just before it, and the
// controls seen on the way that open a page the route does not go through.
struct Walk {
    QMap<QString, QStringList> routes;
    QMap<QString, QString> cameFrom;
    // Each page's own back control, where its head shows one.
    QMap<QString, QString> backControls;
    QList<std::pair<QStringList, Opener>> otherOpeners;
};

// Every page reached from the home page, breadth first, by the controls that say which page
// they open; each page is visited in a session of its own, reached by its route.
bool walkTheApp(Walk& walk)
{
    walk.routes.insert(CommonVariables::HomepageObjectName, {});
    QStringList queue{CommonVariables::HomepageObjectName};
    while (!queue.isEmpty()) {
        const QString page = queue.takeFirst();
        const QStringList route = walk.routes.value(page);
        QTemporaryDir folder;
        MemoryPreferences preferences;
        if (!ui::PrepareLaterRun(folder.path(), preferences))
            return false;
        AppSession s(folder.path(), preferences);
        if (!ui::openHome(s) || !clickThrough(s, route) || pageOnScreen(s) != page) {
            qWarning("%s is not reached by %s", qPrintable(page), qPrintable(route.join(u", "_s)));
            return false;
        }
        const QString back = backControlOf(s, page);
        if (!back.isEmpty())
            walk.backControls.insert(page, back);
        for (const Opener& opener : openersOnScreen(s, page)) {
            const QStringList steps =
                route + FilledInFirst.value(opener.control) + QStringList{opener.control};
            if (!walk.routes.contains(opener.page)) {
                walk.routes.insert(opener.page, steps);
                walk.cameFrom.insert(opener.page, page);
                queue.append(opener.page);
            } else if (opener.page != page && !(walk.routes.value(opener.page) == steps)) {
                walk.otherOpeners.append({route + FilledInFirst.value(opener.control), opener});
            }
        }
    }
    return true;
}
} // namespace

class TestUiNavigation : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { ui::PrepareApplication(); }

    // Every page a layout opens, by id or by name, is a page of the switcher: a misspelt name
    // fails here even where no test clicks its control.
    void layoutsOpenOnlyPagesThatExist()
    {
        const QMetaEnum ids = QMetaEnum::fromType<PagesManipulator::PageId>();
        const QStringList names = PagesManipulator::AllPageNames();
        // `PagesManipulator.Name` anywhere, and a quoted name handed to a call that opens a
        // page.
        const QRegularExpression byId(u"\\bPagesManipulator\\.(?:PageId\\.)?(\\w+)"_s);
        const QRegularExpression byName(
            u"\\b(?:SwitchPageTo|OpenPage|Open)\\s*\\(\\s*[\"']([^\"']*)[\"']"_s);
        QStringList layouts;
        QSet<QString> opened;
        QDirIterator it(Layouts, {u"*.qml"_s}, QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString path = it.next();
            QFile file(path);
            QVERIFY2(file.open(QIODevice::ReadOnly), qPrintable(path));
            const QString text = QString::fromUtf8(file.readAll());
            layouts.append(QFileInfo(path).fileName());
            for (const QRegularExpressionMatch& m : byId.globalMatch(text)) {
                QVERIFY2(ids.keyToValue(m.captured(1).toLatin1().constData()) > 0,
                         qPrintable(u"%1 opens PagesManipulator.%2, which is no page"_s.arg(
                             path, m.captured(1))));
                opened.insert(m.captured(1));
            }
            for (const QRegularExpressionMatch& m : byName.globalMatch(text)) {
                QVERIFY2(
                    names.contains(m.captured(1)),
                    qPrintable(u"%1 opens \"%2\", which is no page"_s.arg(path, m.captured(1))));
                opened.insert(m.captured(1));
            }
        }
        // The scan saw the layouts that open pages.
        QVERIFY2(layouts.contains(u"ApplicationScene.qml"_s) && layouts.contains(u"Settings.qml"_s),
                 qPrintable(layouts.join(u", "_s)));
        for (const QString& page : {u"Home"_s, u"Search"_s, u"Favorites"_s, u"Settings"_s,
                                    u"Gestures"_s, u"Notifications"_s, u"Updates"_s, u"Request"_s})
            QVERIFY2(opened.contains(page), qPrintable(page + u" is opened by no layout"_s));
    }

    // Every page of the switcher is reached from the home page by clicks.
    void everyPageIsReached()
    {
        QVERIFY(walked());
        const QStringList all = PagesManipulator::AllPageNames();
        for (const QString& page : all)
            QVERIFY2(m_walk.routes.contains(page),
                     qPrintable(page + u" is opened by no control on the way from home"_s));
    }

    void everyPageIsLeft_data()
    {
        QTest::addColumn<QString>("page");
        QTest::addColumn<QStringList>("route");
        QTest::addColumn<QString>("back");
        QTest::addColumn<QString>("after");

        if (!walked())
            QSKIP("the app could not be walked");
        for (auto it = m_walk.routes.cbegin(); it != m_walk.routes.cend(); ++it) {
            // The page's own back control leads to the page it was opened from.
            if (m_walk.backControls.contains(it.key()))
                QTest::addRow("%s: %s", qPrintable(it.key()),
                              qPrintable(m_walk.backControls.value(it.key())))
                    << it.key() << it.value() << m_walk.backControls.value(it.key())
                    << m_walk.cameFrom.value(it.key());
            // The back key always leads home.
            QTest::addRow("%s: back key", qPrintable(it.key()))
                << it.key() << it.value() << BackKey << CommonVariables::HomepageObjectName;
        }
    }
    void everyPageIsLeft()
    {
        QFETCH(QString, page);
        QFETCH(QStringList, route);
        QFETCH(QString, back);
        QFETCH(QString, after);
        QTemporaryDir folder;
        MemoryPreferences preferences;
        QVERIFY(ui::PrepareLaterRun(folder.path(), preferences));
        AppSession s(folder.path(), preferences);
        QVERIFY(ui::openHome(s));
        s.Grab();

        QVERIFY(clickThrough(s, route));
        QCOMPARE(pageOnScreen(s), page);
        QCOMPARE(s.Main()->pages()->currentPageName(), page);
        // The tab lit is the one the way to the page started from.
        const QString section = route.isEmpty() ? u"navHome"_s : route.first();
        for (const QString& tab :
             {u"navHome"_s, u"navSearch"_s, u"navFavorites"_s, u"navSettings"_s})
            QVERIFY2(s.Item(tab)->property("current").toBool() == (tab == section),
                     qPrintable(tab));

        if (back == BackKey) {
            s.PressKey(Qt::Key_Escape);
        } else {
            QQuickItem* control = s.ItemIn(page, back);
            QVERIFY2(control, qPrintable(back + u" is not on the page"_s));
            QVERIFY(s.Click(control));
        }
        s.Run(1.0);
        s.Grab();
        QCOMPARE(pageOnScreen(s), after);
    }

    // A control that opens a page no shortest way goes through (the result page's way home,
    // say) opens it all the same.
    void everyOtherOpenerLeadsToItsPage_data()
    {
        QTest::addColumn<QStringList>("route");
        QTest::addColumn<QString>("control");
        QTest::addColumn<QString>("page");
        if (!walked())
            QSKIP("the app could not be walked");
        for (const auto& [route, opener] : std::as_const(m_walk.otherOpeners)) {
            // The tabs are walked from the home page already.
            if (opener.control.startsWith(u"nav"_s))
                continue;
            QTest::addRow("%s to %s", qPrintable(opener.control), qPrintable(opener.page))
                << route << opener.control << opener.page;
        }
    }
    void everyOtherOpenerLeadsToItsPage()
    {
        QFETCH(QStringList, route);
        QFETCH(QString, control);
        QFETCH(QString, page);
        QTemporaryDir folder;
        MemoryPreferences preferences;
        QVERIFY(ui::PrepareLaterRun(folder.path(), preferences));
        AppSession s(folder.path(), preferences);
        QVERIFY(ui::openHome(s));
        QVERIFY(clickThrough(s, route + QStringList{control}));
        QCOMPARE(pageOnScreen(s), page);
    }

    // The home page shown and left alone, every other page is made in the background, one
    // after another, and none of them is shown or takes the screen from the home page.
    void pagesAreMadeWhileTheHomePageStandsIdle()
    {
        QTemporaryDir folder;
        MemoryPreferences preferences;
        QVERIFY(ui::PrepareLaterRun(folder.path(), preferences));
        AppSession s(folder.path(), preferences);
        QVERIFY(ui::openHome(s));
        startup::BackgroundPages* ahead = s.Main()->backgroundPages();
        QVERIFY(s.RunUntil([&] { return ahead->Done(); }));
        for (const QString& page : PagesManipulator::AllPageNames())
            QVERIFY2(pageItem(s, page), qPrintable(page + u" was not made"_s));
        QCOMPARE(pageOnScreen(s), u"Home"_s);
        QCOMPARE(s.Main()->pages()->currentPageName(), u"Home"_s);
        // A tab tapped now finds its page made, shown in the first frame of its fade.
        QVERIFY(s.Click(u"navSettings"_s));
        s.Step();
        QVERIFY(s.Shown(u"Settings"_s));
        s.Run(0.5);
        QCOMPARE(pageOnScreen(s), u"Settings"_s);
    }

    // A page asked for before its turn is made at once: before the background has come to
    // it, and while it is being made in the background.
    void pageAskedForEarlyIsMadeAtOnce_data()
    {
        QTest::addColumn<QString>("tab");
        QTest::addColumn<QString>("page");
        QTest::addColumn<bool>("whileMadeAhead");
        QTest::newRow("before its turn") << u"navSearch"_s << u"Search"_s << false;
        QTest::newRow("while it is being made") << u"navSettings"_s << u"Settings"_s << true;
    }
    void pageAskedForEarlyIsMadeAtOnce()
    {
        QFETCH(QString, tab);
        QFETCH(QString, page);
        QFETCH(bool, whileMadeAhead);
        QTemporaryDir folder;
        MemoryPreferences preferences;
        QVERIFY(ui::PrepareLaterRun(folder.path(), preferences));
        AppSession s(folder.path(), preferences);
        s.Start();
        QVERIFY(s.Loaded());
        QVERIFY(s.RunUntilScene(CommonVariables::ScenesApplication));
        QQuickItem* loader = s.Item(page + u"Loader"_s);
        QVERIFY(loader);
        if (whileMadeAhead) {
            // Loader.Loading: the page's objects are being made, a little in each frame.
            QVERIFY(s.RunUntil([&] { return loader->property("status").toInt() == 2; }));
        }
        QVERIFY(!pageItem(s, page));
        QVERIFY(s.RunUntil([&] { return s.Shown(tab); }));
        QVERIFY(s.Click(tab));
        // The page is switched to in the frame after the tap, and is there in that frame.
        s.Step();
        QVERIFY2(pageItem(s, page), "not made by the tap");
        QVERIFY(s.Shown(page));
        s.Run(0.5);
        QCOMPARE(pageOnScreen(s), page);
        // The others are still made in the background, the one made already not again.
        QVERIFY(s.RunUntil([&] { return s.Main()->backgroundPages()->Done(); }));
        QCOMPARE(pageOnScreen(s), page);
    }

    // A tab is lit in the frame after the tap, while its page fades in, and the tab left
    // goes dark then: the navigation answers at once, not when the fade is over.
    void tabIsLitAtOnce_data()
    {
        QTest::addColumn<QString>("tab");
        QTest::addColumn<QString>("page");
        QTest::newRow("search") << u"navSearch"_s << u"Search"_s;
        QTest::newRow("favorites") << u"navFavorites"_s << u"Favorites"_s;
        QTest::newRow("settings") << u"navSettings"_s << u"Settings"_s;
    }
    void tabIsLitAtOnce()
    {
        QFETCH(QString, tab);
        QFETCH(QString, page);
        QTemporaryDir folder;
        MemoryPreferences preferences;
        QVERIFY(ui::PrepareLaterRun(folder.path(), preferences));
        AppSession s(folder.path(), preferences);
        QVERIFY(ui::openHome(s));
        const auto lit = [&](const QString& name) {
            QQuickItem* item = s.Item(name);
            return item && item->property("current").toBool();
        };
        QVERIFY(lit(u"navHome"_s));
        QVERIFY(s.Click(tab));
        s.Step();
        QVERIFY(s.Main()->pages()->isSwitching());
        QVERIFY(lit(tab));
        QVERIFY(!lit(u"navHome"_s));
        s.Run(0.5);
        QCOMPARE(pageOnScreen(s), page);
        QVERIFY(lit(tab));
        // Back home by the back key: the home tab is lit while the home page fades in.
        s.PressKey(Qt::Key_Escape);
        s.Step();
        s.Step();
        QVERIFY(s.Main()->pages()->isSwitching());
        QVERIFY(lit(u"navHome"_s));
        QVERIFY(!lit(tab));
    }

private:
    // The page's item, made by its Loader; null while it is not made.
    static QObject* pageItem(AppSession& s, const QString& page)
    {
        QQuickItem* loader = s.Item(page + u"Loader"_s);
        return loader ? loader->property("item").value<QObject*>() : nullptr;
    }

private:
    // The app walked once, for every test that needs the ways to its pages.
    bool walked()
    {
        if (!m_walked)
            m_walked = walkTheApp(m_walk);
        return *m_walked;
    }

    Walk m_walk;
    std::optional<bool> m_walked;
};

QTEST_MAIN(TestUiNavigation)
#include "tst_ui_navigation.moc"
