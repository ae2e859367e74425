/*
 * Drives the home page's gestures with scripted pointer presses and a clock the test steps by
 * hand, then checks the quote shown, the history lists, the emitted signals and the order of toast
 * and clipboard writes. Home stores the quotes, builds the page and hands out its gestures; drags
 * and taps go straight to GesturesManager, so no window or real input is involved. Driven replaces
 * the hand-stepped clock with the real frame driver, for the cases where frames stop between
 * presses. Time passes only when a test advances it, so limits can be checked to within a frame.
 */
#include "../TestSupport.h"
#include "CommonVariables.h"
#include "FileManager.h"
#include "HomeFixture.h"
#include "engine/FrameDriver.h"
#include "home/GesturesManager.h"
#include "home/GlobalManager.h"
#include "platform/doubles/PlatformDoubles.h"
#include "records/Quotes.h"

#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;
using core::CommonVariables;
using home::GesturesManager;

namespace {

constexpr double Frame = HomeFixture::Frame;

// Texts are padded to two digits, "Citatul 01" to "Citatul 20", and all differ, so a test can tell
// which quote is shown by comparing text alone.
QStringList numberedQuotes(int count)
{
    QStringList quotes;
    for (int i = 1; i <= count; ++i)
        quotes.append(u"Citatul %1"_s.arg(i, 2, 10, QChar(u'0')));
    return quotes;
}

// The toast and the clipboard writing into one list, to see which came first.
struct Services {
    struct Toast : platform::Toast {
        explicit Toast(QStringList& log) : log(log) {}
        void Show(const QString& text) override { log.append(u"toast: "_s + text); }
        QStringList& log;
    };
    struct Clipboard : platform::Clipboard {
        explicit Clipboard(QStringList& log) : log(log) {}
        void SetText(const QString& text) override { log.append(u"clipboard: "_s + text); }
        QStringList& log;
    };
    // Declared before the two doubles because both keep a reference to it: it is constructed first
    // and destroyed last.
    QStringList log;
    Toast toast{log};
    Clipboard clipboard{log};
};

// The home quote with its gestures, every gesture on.
struct Home : HomeFixture {
    Home() : HomeFixture(11)
    {
        // The stored list has to exist before Build, so that the page is built over these twenty
        // quotes.
        files.Write(CommonVariables::QuotesListPathFile,
                    core::Quotes{numberedQuotes(20), 1, core::DateTime::Now()});
        // All twenty start as unseen, which leaves plenty to draw whenever a test moves forward
        // past the end of the history.
        quotes.UnseenQuotes = numberedQuotes(20);
        Build(services.clipboard, services.toast);
        page = scope->globalManager();
        gestures = scope->gestures();
        gestures->ChangeGestureSettings(true, true, true);
    }

    QString current() const { return page->currentQuoteText(); }

    // A press at (100, 800) that travels (dx, dy) evenly over `frames` frames, then lets go.
    void drag(double dx, double dy, int frames = 5)
    {
        const QPointF start(100.0, 800.0);
        gestures->PointerDown(start.x(), start.y());
        for (int i = 1; i <= frames; ++i) {
            gestures->PointerMoved(start.x() + dx * i / frames, start.y() + dy * i / frames);
            clock.Advance(Frame);
        }
        gestures->PointerUp();
    }
    // Press and release come without a frame between them, so the tap takes no time on the clock
    // and only the gaps between taps matter.
    void tap()
    {
        gestures->PointerDown(540.0, 800.0);
        gestures->PointerUp();
    }

    Services services;
    home::GlobalManager* page = nullptr;
    GesturesManager* gestures = nullptr;
};

// The app's real frame driver on the home's clock, reading a monotonic time the test sets,
// with a far delayed call pending, as the half-hourly check is in the app: between presses
// it sleeps.
struct Driven {
    explicit Driven(engine::FrameClock& clock) : clock(clock), driver(clock, [this] { return ns; })
    {
        // The delay of ten million seconds lies far beyond the longest idle time used here, an
        // hour, so it stays pending throughout and its empty callback plays no part.
        clock.Delay(&owner, 1e7, [] {});
    }
    // One frame of the driver, `seconds` after the previous one.
    bool frame(double seconds = Frame)
    {
        // The time is moved before waiting, so the frame that follows reads the new value. The
        // wait runs the event loop until the frame counter rises; after 5 real seconds without a
        // frame it gives up and returns false.
        ns += qint64(std::llround(seconds * 1e9));
        const quint64 before = clock.Frame();
        return QTest::qWaitFor([&] { return clock.Frame() > before; }, 5000);
    }
    // Frames for `seconds`, or until the driver sleeps: the rest passes asleep.
    bool run(double seconds)
    {
        const int frames = int(std::lround(seconds / Frame));
        for (int i = 0; i < frames; ++i) {
            // The first frame is requested even if the driver still reports sleeping, since a
            // press just made may be about to wake it. Later, sleep ends the loop: asleep at i = 2
            // of 6 frames, the remaining 4 are added as idle time, so the total stays the same.
            if (i > 0 && driver.Sleeping()) {
                idle(Frame * (frames - i));
                return true;
            }
            if (!frame())
                return false;
        }
        return true;
    }
    bool untilAsleep()
    {
        // The limit of 600 frames keeps a driver that stays awake from hanging the test; the
        // result is then false, as it is when a frame times out.
        for (int i = 0; i < 600 && !driver.Sleeping(); ++i) {
            if (!frame())
                return false;
        }
        return driver.Sleeping();
    }
    // Only the time source moves: no events are processed and no frame is awaited, so the clock
    // learns of the gap at its next frame.
    void idle(double seconds) { ns += qint64(std::llround(seconds * 1e9)); }

    engine::FrameClock& clock;
    // Initialised before the driver, whose time callback reads it.
    qint64 ns = 0;
    engine::FrameDriver driver;
    QObject owner;
};

} // namespace

class TestGestures : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void drags_data()
    {
        QTest::addColumn<double>("dx");
        QTest::addColumn<double>("dy");
        QTest::addColumn<int>("forward");
        QTest::addColumn<int>("back");
        // True where the movement alone must stop the press from counting as a tap, even if it
        // causes no swipe, as with the two vertical rows.
        QTest::addColumn<bool>("endsPress");
        QTest::newRow("251 left, 100 down") << -251.0 << 100.0 << 1 << 0 << true;
        QTest::newRow("249 left") << -249.0 << 0.0 << 0 << 0 << false;
        QTest::newRow("300 down, 50 sideways") << 50.0 << 300.0 << 0 << 0 << true;
        QTest::newRow("300 up") << 0.0 << -300.0 << 0 << 0 << true;
        QTest::newRow("260 right") << 260.0 << 0.0 << 0 << 1 << true;
        // At 112.5 units a frame the finger is at 225 after two frames and 337.5 after three, so
        // the swipe fires on the third and the five frames left must not fire it again.
        QTest::newRow("far left, once") << -900.0 << -20.0 << 1 << 0 << true;
    }
    void drags()
    {
        QFETCH(double, dx);
        QFETCH(double, dy);
        QFETCH(int, forward);
        QFETCH(int, back);
        QFETCH(bool, endsPress);
        Home home;
        home.page->Init();
        const QString first = home.current();
        // A second quote puts the first into the history, so the drag to the right has something
        // to go back to.
        home.page->Generate();
        const QString second = home.current();
        // The event names run opposite to the finger: a drag to the left emits SwipeRightEvent,
        // the move forward, and a drag to the right emits SwipeLeftEvent, the move back.
        QSignalSpy forwardSpy(&home.gestures->Swipe(), &home::SwipeTouch::SwipeRightEvent);
        QSignalSpy backSpy(&home.gestures->Swipe(), &home::SwipeTouch::SwipeLeftEvent);
        QSignalSpy doubleTaps(home.gestures, &GesturesManager::doubleTapped);

        // Eight frames, well inside the double tap's window; the far rows cross the line
        // early and keep moving.
        const QPointF start(100.0, 800.0);
        home.gestures->PointerDown(start.x(), start.y());
        for (int i = 1; i <= 8; ++i) {
            home.gestures->PointerMoved(start.x() + dx * i / 8.0, start.y() + dy * i / 8.0);
            home.clock.Advance(Frame);
        }
        // Fired while the finger is still down.
        QCOMPARE(forwardSpy.size(), forward);
        QCOMPARE(backSpy.size(), back);
        // Checked before the release, because a long enough movement has to drop the pending
        // double tap while the finger is still down.
        QCOMPARE(home.gestures->DoubleClick().Waiting(), !endsPress);
        home.gestures->PointerUp();

        if (forward) {
            // With nothing ahead, forward draws a quote not shown so far, and the history keeps
            // both earlier ones, oldest first.
            QVERIFY(home.current() != first && home.current() != second);
            QCOMPARE(home.page->LeftQuotes, (QStringList{first, second}));
        } else if (back) {
            QCOMPARE(home.current(), first);
            QCOMPARE(home.page->RightQuotes, QStringList{second});
        } else {
            QCOMPARE(home.current(), second);
        }

        // A tap right after: a double tap only if the drag still counted as the first tap.
        home.tap();
        QCOMPARE(doubleTaps.size(), endsPress ? 0 : 1);
    }

    // The threshold is 250 layout units: 250 pixels on a 1080-wide screen, scaled on others.
    void swipeThresholdScalesWithTheWindow_data()
    {
        QTest::addColumn<double>("windowWidth");
        QTest::addColumn<double>("dx");
        QTest::addColumn<bool>("swipes");
        QTest::newRow("1080: 251") << 1080.0 << -251.0 << true;
        QTest::newRow("1080: 249") << 1080.0 << -249.0 << false;
        // 405 wide: 93.75 pixels.
        QTest::newRow("405: 95") << 405.0 << -95.0 << true;
        QTest::newRow("405: 92") << 405.0 << -92.0 << false;
        // Under an unscaled 250 but well over 93.75, so this row passes only if the threshold
        // shrinks with the window; "1440: 300" is the opposite case.
        QTest::newRow("405: 200") << 405.0 << -200.0 << true;
        // 1440 wide: 333.3 pixels.
        QTest::newRow("1440: 300") << 1440.0 << -300.0 << false;
        QTest::newRow("1440: 340") << 1440.0 << -340.0 << true;
    }
    void swipeThresholdScalesWithTheWindow()
    {
        QFETCH(double, windowWidth);
        QFETCH(double, dx);
        QFETCH(bool, swipes);
        CommonVariables::SetScreenWidth(windowWidth);
        Home home;
        home.page->Init();
        QSignalSpy forward(&home.gestures->Swipe(), &home::SwipeTouch::SwipeRightEvent);
        home.drag(dx, 0.0, 8);
        home.advance(0.5);
        // Restored before the comparison: a failing QCOMPARE returns from the function at once and
        // would leave the changed width to the tests after it.
        CommonVariables::SetScreenWidth(1080.0);
        QCOMPARE(forward.size(), swipes ? 1 : 0);
    }

    void doubleTaps_data()
    {
        QTest::addColumn<QList<double>>("tapTimes");
        QTest::addColumn<int>("doubleTaps");
        QTest::newRow("0.15 s apart") << QList<double>{0.0, 0.15} << 1;
        QTest::newRow("0.25 s apart") << QList<double>{0.0, 0.25} << 0;
        // The tap at 0.25 comes too late for the first but becomes a first tap itself, and 0.35
        // completes it.
        QTest::newRow("too late, then quick") << QList<double>{0.0, 0.25, 0.35} << 1;
        // A double tap uses up both its taps. The third, 0.05 s after the second, starts a new
        // wait, so the count is 1 and not 2.
        QTest::newRow("three quick taps") << QList<double>{0.0, 0.1, 0.15} << 1;
        QTest::newRow("two pairs") << QList<double>{0.0, 0.15, 0.3, 0.4} << 2;
    }
    void doubleTaps()
    {
        QFETCH(QList<double>, tapTimes);
        QFETCH(int, doubleTaps);
        Home home;
        home.page->Init();
        QSignalSpy spy(home.gestures, &GesturesManager::doubleTapped);
        for (double at : tapTimes) {
            // The times are points on the clock, not gaps, so the wait is what is left until the
            // next one: from 0.25 to 0.35 about 0.1 s.
            home.advance(at - home.clock.Time());
            home.tap();
        }
        home.advance(1.0);
        QCOMPARE(spy.size(), doubleTaps);
    }

    // The first press after the driver slept: a double tap still counts, and a short press
    // is not taken for a long one.
    void gesturesAfterTheDriverSlept_data()
    {
        QTest::addColumn<double>("idle");
        QTest::newRow("3 s") << 3.0;
        QTest::newRow("an hour") << 3600.0;
    }
    void gesturesAfterTheDriverSlept()
    {
        QFETCH(double, idle);
        Home home;
        home.page->Init();
        QSignalSpy doubleTaps(home.gestures, &GesturesManager::doubleTapped);
        Driven driven(home.clock);
        // Repeated so that the driver also has to fall asleep and wake again after a completed
        // double tap, with the count rising by exactly one a round.
        for (int attempt = 0; attempt < 3; ++attempt) {
            QVERIFY(driven.untilAsleep());
            driven.idle(idle);
            // The tap arrives before any frame has told the clock about the idle time. If that gap
            // were charged to the wait for the second tap, the window would be over and the pair
            // lost.
            home.tap();
            QVERIFY(driven.run(0.1));
            home.tap();
            QCOMPARE(doubleTaps.size(), attempt + 1);
        }

        QVERIFY(driven.run(1.0));
        QVERIFY(driven.untilAsleep());
        driven.idle(idle);
        home.gestures->PointerDown(540.0, 800.0);
        // A hold of 0.1 s. Were the 3 s or the hour before it added, it would pass the one second
        // of a long press and the log would not stay empty.
        QVERIFY(driven.run(0.1));
        home.gestures->PointerUp();
        QVERIFY(driven.run(1.0));
        QVERIFY(home.services.log.isEmpty());
        QCOMPARE(doubleTaps.size(), 3);
    }

    void longPressCopiesOnceWhileHeld()
    {
        Home home;
        // Set before Init, this text becomes the quote on the page. Its "@" marks are stored line
        // breaks and must reach the clipboard as line feeds.
        home.page->pressedNotificationContent = u"Primul rând@al doilea rând@— Autor"_s;
        home.page->Init();
        home.gestures->PointerDown(540.0, 800.0);
        // Stops one frame short of a second; the single frame after it must trigger the copy,
        // which pins the limit to that frame.
        home.advance(1.0 - Frame);
        QVERIFY(home.services.log.isEmpty());
        home.clock.Advance(Frame);
        const QStringList expected{u"toast: Citat copiat!"_s,
                                   u"clipboard: Primul rând\nal doilea rând\n— Autor"_s};
        QCOMPARE(home.services.log, expected);
        home.advance(2.0); // still held
        home.gestures->PointerUp();
        home.advance(1.0);
        // Three seconds of holding and the release have added nothing: one press gives one toast
        // and one copy.
        QCOMPARE(home.services.log, expected);
    }

    void shortPressesCopyNothing()
    {
        Home home;
        home.page->Init();
        home.gestures->PointerDown(540.0, 800.0);
        home.advance(0.9);
        home.gestures->PointerUp();
        home.advance(1.0);
        // A second short press does not add up with the first.
        home.gestures->PointerDown(540.0, 800.0);
        // Added to the 0.9 s of the first press this would make 1.4 s, enough for a long press if
        // held time carried over.
        home.advance(0.5);
        home.gestures->PointerUp();
        home.advance(1.0);
        QVERIFY(home.services.log.isEmpty());
    }

    void switches_data()
    {
        QTest::addColumn<bool>("doubleTap");
        QTest::addColumn<bool>("swipe");
        QTest::addColumn<bool>("longPress");
        QTest::newRow("all off") << false << false << false;
        QTest::newRow("double tap only") << true << false << false;
        QTest::newRow("swipe only") << false << true << false;
        QTest::newRow("long press only") << false << false << true;
    }
    void switches()
    {
        QFETCH(bool, doubleTap);
        QFETCH(bool, swipe);
        QFETCH(bool, longPress);
        Home home;
        home.page->Init();
        // Replaces the settings Home made with everything on. The same three gestures are then
        // performed in every row, and only the enabled one may have an effect.
        home.gestures->ChangeGestureSettings(doubleTap, swipe, longPress);
        const QString first = home.current();
        QSignalSpy doubleTaps(home.gestures, &GesturesManager::doubleTapped);

        home.drag(-400.0, 0.0);
        // Half a second outlasts the double tap's window, so the drag's press cannot pair with the
        // tap that follows; the pause after the second tap does the same for the long press.
        home.advance(0.5);
        home.tap();
        home.advance(0.1);
        home.tap();
        home.advance(0.5);
        home.gestures->PointerDown(540.0, 800.0);
        home.advance(1.5);
        home.gestures->PointerUp();

        QCOMPARE(home.current() != first, swipe);
        QCOMPARE(doubleTaps.size(), doubleTap ? 1 : 0);
        // One copy leaves two entries, the toast and the clipboard text.
        QCOMPARE(home.services.log.size(), longPress ? 2 : 0);
    }

    void historyMoves()
    {
        Home home;
        home.page->Init();
        const QString a = home.current();
        home.page->Generate();
        const QString b = home.current();
        home.page->Generate();
        const QString c = home.current();
        QCOMPARE(home.page->LeftQuotes, (QStringList{a, b}));

        // One swipe and the state expected after it. Both lists keep the quote nearest to the
        // shown one at their end: going back takes the last of the left list and appends the shown
        // quote to the right one, and forward does the reverse.
        struct Step {
            const char* direction;
            QString shown;
            QStringList left;
            QStringList right;
        };
        const QList<Step> steps{
            {"Left", b, {a}, {c}},   {"Left", a, {}, {c, b}},
            {"Left", a, {}, {c, b}}, // nothing further back
            {"Right", b, {a}, {c}},  {"Right", c, {a, b}, {}},
        };
        // The rows run in sequence on the same page, so each starts from the state the one before
        // left, and their order matters.
        for (const Step& step : steps) {
            home.gestures->SwipeQuotes(QString::fromLatin1(step.direction));
            QCOMPARE(home.current(), step.shown);
            QCOMPARE(home.page->LeftQuotes, step.left);
            QCOMPARE(home.page->RightQuotes, step.right);
        }
        // Forward with nothing ahead draws a quote not shown yet.
        home.gestures->SwipeQuotes(u"Right"_s);
        const QString d = home.current();
        QVERIFY(d != a && d != b && d != c);
        QCOMPARE(home.page->LeftQuotes, (QStringList{a, b, c}));
        QVERIFY(home.page->RightQuotes.isEmpty());
        // Quotes already shown must have left the unseen list, or a later draw could repeat them.
        QVERIFY(!home.quotes.UnseenQuotes.contains(a));
        QVERIFY(!home.quotes.UnseenQuotes.contains(b));
        QVERIFY(!home.quotes.UnseenQuotes.contains(c));

        // Directions the swipe never sends change nothing.
        home.gestures->SwipeQuotes(u"Top"_s);
        home.gestures->SwipeQuotes(u"Sideways"_s);
        QCOMPARE(home.current(), d);
        QCOMPARE(home.page->LeftQuotes, (QStringList{a, b, c}));
    }
};

// Starts a core application without a GUI, which still supplies the event loop that Driven waits
// on.
QTEST_GUILESS_MAIN(TestGestures)
#include "tst_gestures.moc"
