#include "startup/ScrollRectNested.h"

#include <QSignalSpy>
#include <QTest>

using startup::ScrollRectNested;

class TestScrollRectNested : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void dragIsRoutedByItsDirection_data()
    {
        QTest::addColumn<bool>("horizontal");
        QTest::addColumn<bool>("vertical");
        QTest::addColumn<double>("dx");
        QTest::addColumn<double>("dy");
        QTest::addColumn<bool>("toParent");

        // A vertical list inside a horizontally paging view.
        QTest::newRow("vertical view, sideways drag") << false << true << 10.0 << 2.0 << true;
        QTest::newRow("vertical view, leftwards drag") << false << true << -10.0 << 2.0 << true;
        QTest::newRow("vertical view, drag along") << false << true << 2.0 << 10.0 << false;
        QTest::newRow("vertical view, upwards drag") << false << true << 2.0 << -10.0 << false;
        QTest::newRow("vertical view, exact diagonal stays")
            << false << true << 5.0 << 5.0 << false;
        QTest::newRow("vertical view, mirrored diagonal stays")
            << false << true << -5.0 << 5.0 << false;
        QTest::newRow("vertical view, no motion") << false << true << 0.0 << 0.0 << false;

        // A horizontal row inside a vertically scrolling page.
        QTest::newRow("horizontal view, drag along") << true << false << 10.0 << 2.0 << false;
        QTest::newRow("horizontal view, upwards drag") << true << false << 3.0 << -10.0 << true;
        QTest::newRow("horizontal view, downwards drag") << true << false << -3.0 << 10.0 << true;
        QTest::newRow("horizontal view, exact diagonal stays")
            << true << false << 5.0 << -5.0 << false;

        QTest::newRow("both directions, sideways") << true << true << 10.0 << 2.0 << false;
        QTest::newRow("both directions, along") << true << true << 2.0 << 10.0 << false;

        QTest::newRow("neither direction, sideways") << false << false << 10.0 << 2.0 << true;
        QTest::newRow("neither direction, along") << false << false << 2.0 << 10.0 << true;
        QTest::newRow("neither direction, diagonal") << false << false << 5.0 << 5.0 << false;
    }
    void dragIsRoutedByItsDirection()
    {
        QFETCH(bool, horizontal);
        QFETCH(bool, vertical);
        QFETCH(double, dx);
        QFETCH(double, dy);
        QFETCH(bool, toParent);

        ScrollRectNested view;
        view.horizontal = horizontal;
        view.vertical = vertical;
        QSignalSpy changed(&view, &ScrollRectNested::routeToParentChanged);

        QCOMPARE(view.BeginDrag(dx, dy), toParent);
        QCOMPARE(view.routeToParent(), toParent);
        QCOMPARE(changed.size(), toParent ? 1 : 0);

        // The end of the drag hands the next one back to the view.
        view.EndDrag();
        QVERIFY(!view.routeToParent());
        QCOMPARE(changed.size(), toParent ? 2 : 0);
    }

    void everyDragDecidesAfresh()
    {
        // A drag that went to the parent must not keep the next one, along the view, there
        // too when the end of the first drag was never seen.
        ScrollRectNested view;
        QVERIFY(view.BeginDrag(10.0, 1.0));
        QVERIFY(!view.BeginDrag(1.0, 10.0));
        QVERIFY(!view.routeToParent());
    }

    void directionsAreSetByName()
    {
        // The layouts set the directions through the property system.
        ScrollRectNested view;
        QVERIFY(view.setProperty("horizontal", true));
        QVERIFY(view.setProperty("vertical", false));
        QVERIFY(view.BeginDrag(1.0, 10.0));
        QVERIFY(view.property("routeToParent").toBool());
    }
};

QTEST_GUILESS_MAIN(TestScrollRectNested)
#include "tst_scrollrectnested.moc"
