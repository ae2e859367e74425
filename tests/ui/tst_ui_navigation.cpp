// The pages of the main scene as a user finds them: every page the layouts open is one the
// switcher has, each is reached by clicks from the home page, and its back control (or the
// back key) leads where the user expects.

#include "UiHarness.h"

#include "CommonVariables.h"
#include "LaterRun.h"

#include <QDirIterator>
#include <QMetaEnum>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>
#include <QtQml/QQmlExtensionPlugin>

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

    void everyPageIsReachedAndLeft_data()
    {
        QTest::addColumn<QString>("page");
        QTest::addColumn<QStringList>("route");
        QTest::addColumn<QString>("back");
        QTest::addColumn<QString>("after");

        const QStringList favorites{u"navFavorites"_s};
        const QStringList settings{u"navSettings"_s};
        struct Row {
            QString page;
            QStringList route;
            QString backControl; // the page's own back control, if it has one
            QString backTo;      // where that control leads
        };
        const QList<Row> rows{
            {u"Home"_s, {}, {}, {}},
            {u"Search"_s, {u"navSearch"_s}, {}, {}},
            {u"Favorites"_s, favorites, {}, {}},
            {u"Categories"_s, favorites + QStringList{u"openCategories"_s}, u"categoriesBack"_s,
             u"Favorites"_s},
            {u"OwnQuotes"_s, favorites + QStringList{u"openOwnQuotes"_s}, u"ownQuotesBack"_s,
             u"Favorites"_s},
            {u"Settings"_s, settings, {}, {}},
            {u"Gestures"_s, settings + QStringList{u"openGestures"_s}, u"gesturesBack"_s,
             u"Settings"_s},
            {u"Notifications"_s, settings + QStringList{u"openNotifications"_s},
             u"notificationsBack"_s, u"Settings"_s},
            {u"Updates"_s, settings + QStringList{u"openUpdates"_s}, u"backButton"_s,
             u"Settings"_s},
            {u"Request"_s, settings + QStringList{u"openRequest"_s}, u"backButton"_s,
             u"Settings"_s},
            // Sent without a server to answer: the page says so and offers home.
            {u"RequestSubmit"_s,
             settings + QStringList{u"openRequest"_s, u"emailInput=ana@example.ro"_s,
                                    u"quoteInput=Rabdarea aduce roade."_s, u"submitButton"_s},
             u"resultHomeBtn"_s, u"Home"_s},
        };
        QSet<QString> covered;
        for (const Row& row : rows) {
            covered.insert(row.page);
            if (!row.backControl.isEmpty())
                QTest::addRow("%s: %s", qPrintable(row.page), qPrintable(row.backControl))
                    << row.page << row.route << row.backControl << row.backTo;
            // The back key always leads home.
            QTest::addRow("%s: back key", qPrintable(row.page))
                << row.page << row.route << BackKey << CommonVariables::HomepageObjectName;
        }
        // A new page needs its row here.
        const QStringList all = PagesManipulator::AllPageNames();
        QCOMPARE(covered, QSet<QString>(all.begin(), all.end()));
    }
    void everyPageIsReachedAndLeft()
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
};

QTEST_MAIN(TestUiNavigation)
#include "tst_ui_navigation.moc"
