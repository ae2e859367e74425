// The picture page on the hand clock: choosing a template, the save and its overlay, the
// picture painted off the UI thread, its name and what the user is told when it is lost.

#include "../home/HomeFixture.h"
#include "../home/PictureChecks.h"
#include "CommonVariables.h"
#include "FileManager.h"
#include "engine/Page.h"
#include "home/GlobalManager.h"
#include "home/HomeTemplatesManager.h"
#include "home/ScreenshotHandler.h"
#include "home/ScreenshotManager.h"
#include "home/templates/TemplateCatalog.h"
#include "platform/doubles/PlatformDoubles.h"
#include "records/Quotes.h"

#include <QRegularExpression>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

#include <optional>

using namespace Qt::StringLiterals;
using core::CommonVariables;
using home::HomeTemplatesManager;
using home::ScreenshotHandler;

namespace {

// The default step of `advance`. Phases of the save end on a frame, so the time tolerances below
// are written as multiples of this or of the test's own step.
constexpr double Frame = 1.0 / 60.0;
constexpr double Ratio = 0.5;
constexpr double Slot = HomeTemplatesManager::SlotWidth; // in layout units
// Positions on the page run from 1 and template ids from 0, so the last template is position
// `Count` but id `Count - 1`.
constexpr int Count = home::TemplatePrefab::Count;

// The save as the user sees it: the overlay fades in, the bar fills to a random stop, the
// picture is taken, the bar fills up and the overlay fades out.
constexpr double FadeIn = 0.5;
// Seconds from the tap: 0.5 of fading in, 0.2 during which the bar stays at 0, then 1.5 of filling
// to the random stop, so 2.2. It equals the clock's time only for a save started at time zero;
// later saves add their own start.
constexpr double CaptureAt = FadeIn + 0.2 + 1.5;
// Carries on from 2.2: the bar is full at 3.2, the fade-out starts at 3.3 and the overlay is gone
// at 3.8. These are nominal times; a run stepped in frames reaches them a little late.
constexpr double FullAt = CaptureAt + 1.0;
constexpr double FadeOutFrom = FullAt + 0.1;
constexpr double OverlayGoneAt = FadeOutFrom + 0.5;
// A capture the window never renders is given up on this long after it was asked for.
constexpr double GiveUpAt = CaptureAt + home::GlobalManager::CaptureGiveUpSeconds;

// Pads the number to two digits, so a count of 10 gives "Citatul 01" to "Citatul 10". The texts
// all differ, which lets a test tell by the text alone which quote a template shows.
QStringList numberedQuotes(int count)
{
    QStringList quotes;
    for (int i = 1; i <= count; ++i)
        quotes.append(u"Citatul %1"_s.arg(i, 2, 10, QChar(u'0')));
    return quotes;
}

// The saved picture's size.
const QSize PictureSize(CommonVariables::Template_SaveWidth, CommonVariables::Template_SaveHeigth);

// Stands in for the worker threads: paints each picture at once and hands it back
// `answerAfter` seconds later on the clock (0: in the next frame), or never when it is empty.
struct CaptureLayout {
    // What the capture area showed at the moment the picture was asked for. It has to be noted
    // then, because the area is hidden again once the picture is taken. `text` belongs to the last
    // shown template and stays empty if none is shown.
    struct Request {
        double time;
        QSize size;
        bool areaShown;
        QList<int> shownTemplates;
        QString text;
    };

    // Both lambdas hold `this`, so the object must stay at one address for as long as the handler
    // may call them. `Picture` therefore builds it in place with `emplace`.
    CaptureLayout(engine::FrameClock& clock, home::ScreenshotManager& area,
                  ScreenshotHandler& handler)
        : clock(clock)
        , area(area)
        , handler(handler)
    {
        // The signal is used only to record the request. The painting and the answer go through
        // the runner, so a test can replace the runner and still count requests here.
        QObject::connect(&handler, &ScreenshotHandler::captureRequested, &handler,
                         [this](int width, int height) { requested(QSize(width, height)); });
        handler.SetRunner([this](const ScreenshotHandler::Painting& paint, QObject* context,
                                 const std::function<void(const QImage&)>& done) {
            const QImage picture = paint();
            // `done` is never called in this case, so the handler keeps waiting until it gives up.
            // Tests use it for a window that does not render.
            if (!answerAfter)
                return;
            // `answerAfter` is read when the picture is painted, so changing it later affects the
            // next capture and not one already on its way. `this->` is needed because a plain
            // `clock` would name the constructor's parameter, which the lambda does not capture.
            this->clock.Delay(context, *answerAfter, [done, picture] { done(picture); });
        });
    }

    void requested(QSize size)
    {
        Request request{clock.Time(), size, area.areaShown(), {}, {}};
        for (home::TemplatePrefab* prefab : area.templates()) {
            if (prefab->shown()) {
                request.shownTemplates.append(prefab->templateId());
                request.text = prefab->mainText();
            }
        }
        requests.append(request);
    }

    engine::FrameClock& clock;
    home::ScreenshotManager& area;
    ScreenshotHandler& handler;
    std::optional<double> answerAfter = 0.0;
    QList<Request> requests;
};

// The home page with a quote on it and the picture page open over it, the capture going to
// a recording gallery. The random source is seeded with `saveSeed` once the quote is drawn,
// so the save's random stop follows from it.
struct Picture : HomeFixture {
    // The quotes are written and the categories set up before `Build()`, and the pointers are
    // fetched from the scope after it. The capture layout goes in before the page is opened, so
    // its runner is in place for the first save. Seeding comes after `Init()`, which would
    // otherwise use up draws from the seeded sequence.
    explicit Picture(std::uint32_t saveSeed = 11)
    {
        files.Write(CommonVariables::QuotesListPathFile,
                    core::Quotes{numberedQuotes(10), 1, core::DateTime::Now()});
        fileManager.SetUpCategories();
        quotes.UnseenQuotes = numberedQuotes(10);
        Build();
        page = scope->globalManager();
        area = scope->screenshotArea();
        handler = scope->screenshotHandler();
        picturePage = scope->picturePage();
        manager = scope->templates();
        layout.emplace(clock, *area, *handler);
        page->Init();
        random.Seed(saveSeed);
        picturePage->SetShown(true);
    }

    void advance(double seconds, double step = Frame) { clock.AdvanceBy(seconds, step); }
    // Takes a time on the clock, not a duration. A test whose save did not start at zero has to
    // add the start itself, or use `advance` instead.
    void advanceTo(double time, double step = Frame) { advance(time - clock.Time(), step); }

    // The previews on show, by position (from 1).
    QList<int> shownPreviews() const
    {
        // The whole list is returned so that comparing it with a one-element list also catches a
        // second preview left on, or none at all.
        QList<int> shown;
        const QList<home::TemplatePrefab*> previews = manager->templatePreviews();
        for (int i = 0; i < previews.size(); ++i) {
            if (previews[i]->shown())
                shown.append(i + 1);
        }
        return shown;
    }

    home::GlobalManager* page = nullptr;
    home::ScreenshotManager* area = nullptr;
    ScreenshotHandler* handler = nullptr;
    engine::Page* picturePage = nullptr;
    HomeTemplatesManager* manager = nullptr;
    std::optional<CaptureLayout> layout;
};

// One frame of the overlay, as the layout would draw it.
struct OverlayFrame {
    double time;
    bool shown;
    QString text;
    double opacity;
    // In percent: 100 is a full bar, and it is back at 0 once the overlay has gone.
    double progress;
};

} // namespace

// Qt Test runs `init()` and `cleanup()` around each data row, and the tests that need the page
// build their own `Picture`. Clock, gallery and toasts therefore start afresh in each row; the
// static members of `CommonVariables` do not, which is why they are put back by hand.
class TestPicture : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // `ScreenRatio` is shared by the whole process, so it is set before each row and returned to 1
    // afterwards. A test that changed it would otherwise alter the layout seen by the next.
    void init() { CommonVariables::ScreenRatio = float(Ratio); }
    void cleanup() { CommonVariables::ScreenRatio = 1.0f; }

    // --- choosing a template ---------------------------------------------------------

    void selectionIgnoresWhatItCannotDo_data()
    {
        QTest::addColumn<int>("firstPick");   // 0: none
        QTest::addColumn<double>("thenWait"); // after the first pick
        QTest::addColumn<int>("position");
        QTest::newRow("the current one") << 0 << 0.0 << 1;
        QTest::newRow("below 1") << 0 << 0.0 << 0;
        QTest::newRow("negative") << 0 << 0.0 << -2;
        QTest::newRow("above the count") << 0 << 0.0 << Count + 1;
        QTest::newRow("while the marker moves") << 3 << 0.2 << 5;
        // One and a half frames short of the end: even if the last clock step overruns by part of
        // a frame, the move still has at least half a frame to go when the second pick comes.
        QTest::newRow("a frame before the move ends")
            << 3 << HomeTemplatesManager::MarkerSeconds - 1.5 * Frame << 5;
        QTest::newRow("the current one, after a move") << 3 << 1.0 << 3;
    }
    // Makes an optional first pick, waits, then makes a pick that has to be refused. A refusal
    // must leave the position and the preview alone at once, and must not bend a move that is
    // already running.
    void selectionIgnoresWhatItCannotDo()
    {
        QFETCH(int, firstPick);
        QFETCH(double, thenWait);
        QFETCH(int, position);
        Picture e;
        if (firstPick)
            e.manager->SelectTemplate(firstPick);
        e.advance(thenWait);
        // With no first pick the page is still at position 1, where it opens.
        const int current = firstPick ? firstPick : 1;
        const QList<int> previewsBefore = e.shownPreviews();
        QSignalSpy selection(e.manager, &HomeTemplatesManager::selectionChanged);

        e.manager->SelectTemplate(position);
        QCOMPARE(e.manager->currentTemplatePosition(), current);
        QCOMPARE(e.shownPreviews(), previewsBefore);
        QCOMPARE(e.shownPreviews(), QList<int>{current});
        if (!firstPick || thenWait > HomeTemplatesManager::MarkerSeconds)
            QCOMPARE(selection.count(), 0); // no move runs: nothing to redraw

        // Lets a running move finish, to see that the refused pick did not redirect it. Picking 3
        // and then 5 too early must end with the marker at 2 slots, not 4.
        e.advance(1.0);
        QCOMPARE(e.manager->currentTemplatePosition(), current);
        QCOMPARE(e.manager->markerOffset(), (current - 1) * Slot);
        QVERIFY(!e.manager->selectionInProgress());
    }

    void markerGoesThereInOneMoveAndThePreviewAtOnce_data()
    {
        QTest::addColumn<int>("from");
        QTest::addColumn<int>("to");
        QTest::newRow("1 to 4") << 1 << 4;
        QTest::newRow("1 to 2") << 1 << 2;
        QTest::newRow("1 to the last") << 1 << Count;
        QTest::newRow("4 back to 2") << 4 << 2;
        QTest::newRow("the last back to 1") << Count << 1;
    }
    // The preview and the position change within the call, while the marker travels on the clock.
    // The test checks the first without advancing, then samples the marker half-way and at the
    // end.
    void markerGoesThereInOneMoveAndThePreviewAtOnce()
    {
        QFETCH(int, from);
        QFETCH(int, to);
        // Frames that land on the move's middle and end.
        constexpr double step = HomeTemplatesManager::MarkerSeconds / 30.0;
        Picture e;
        e.manager->SelectTemplate(from);
        // The first move must be over before the second pick, since a pick made during a move is
        // refused. From position 1 the first pick is the current one and does nothing, so the wait
        // is merely idle.
        e.advance(1.0, step);
        const double start = e.manager->markerOffset();
        QCOMPARE(start, (from - 1) * Slot);
        // Meanwhile the home page moved on: the preview brought up shows the quote of now.
        e.page->Generate();
        const QString quote = e.page->CurrentTovi();
        // Guards the check below: the hidden preview still holds the old text here, so finding the
        // new quote after the pick proves that the pick refreshed it.
        QVERIFY(e.manager->templatePreviews()[to - 1]->mainText() != quote);

        e.manager->SelectTemplate(to);
        QCOMPARE(e.manager->currentTemplatePosition(), to);
        QCOMPARE(e.shownPreviews(), QList<int>{to});
        QCOMPARE(e.manager->templatePreviews()[to - 1]->mainText(), quote);
        QCOMPARE(e.manager->markerOffset(), start);

        // Signed: from 4 back to 2 it is -2 slots, hence the `qAbs` in the tolerance. From 1 to 4
        // it is 3 slots, so half-way the marker must be within 0.06 of a slot of 1.5 slots.
        const double distance = (to - from) * Slot;
        e.advance(HomeTemplatesManager::MarkerSeconds / 2, step);
        // Half-way in time is half-way in distance on this ease, for any length of move.
        QVERIFY2(qAbs(e.manager->markerOffset() - (start + distance / 2)) < qAbs(distance) * 0.02,
                 qPrintable(QString::number(e.manager->markerOffset())));
        QVERIFY(e.manager->selectionInProgress());
        e.advance(HomeTemplatesManager::MarkerSeconds / 2, step);
        // QCOMPARE on doubles allows a relative error only, so when the move ends at position 1
        // the marker has to come to exactly 0.
        QCOMPARE(e.manager->markerOffset(), start + distance);
        QVERIFY(!e.manager->selectionInProgress());

        // Done: the next choice is taken.
        e.manager->SelectTemplate(to == 1 ? 2 : 1);
        // The pick is 1, or 2 when the marker is already at 1, because picking the current
        // position would be ignored and prove nothing.
        QCOMPARE(e.manager->currentTemplatePosition(), to == 1 ? 2 : 1);
    }

    void thumbnailsCountFromZeroAndTheMarkerGoesUnderThem_data()
    {
        QTest::addColumn<int>("index");
        QTest::addColumn<int>("position"); // what is chosen afterwards, from 1
        QTest::newRow("first, already chosen") << 0 << 1;
        QTest::newRow("second") << 1 << 2;
        QTest::newRow("last") << Count - 1 << Count;
        QTest::newRow("before the first") << -1 << 1;
        QTest::newRow("past the last") << Count << 1;
    }
    // A thumbnail's index is one less than its position, so index 1 chooses position 2. Index -1
    // and index `Count` fall outside the positions 1 to `Count` and are refused, which leaves the
    // page on 1.
    void thumbnailsCountFromZeroAndTheMarkerGoesUnderThem()
    {
        QFETCH(int, index);
        QFETCH(int, position);
        Picture e;
        e.manager->SelectThumbnail(index);
        e.advance(1.0);
        QCOMPARE(e.manager->currentTemplatePosition(), position);
        QCOMPARE(e.manager->currentTemplateIndex(), position - 1);
        QCOMPARE(e.shownPreviews(), QList<int>{position});
        QCOMPARE(e.manager->markerX(), HomeTemplatesManager::MarkerStartX +
                                           (position - 1) * HomeTemplatesManager::SlotWidth);
    }

    // The page is closed on position 3 and the quote changes while it is closed. Opening it must
    // therefore reset the choice and also bring the new text to the preview and to all thumbnails.
    void reopeningStartsAgainAtTheFirst()
    {
        Picture e;
        e.manager->SelectTemplate(3);
        e.advance(1.0);
        e.manager->ClosePage();
        e.advance(0.5);
        QVERIFY(!e.picturePage->shown());
        QCOMPARE(e.picturePage->opacity(), 0.0);
        e.page->Generate();
        const QString quote = e.page->CurrentTovi();

        // The spy has to exist before the page is shown, because the signal is sent during
        // `SetShown` and is counted right after it.
        QSignalSpy scrolled(e.manager, &HomeTemplatesManager::scrollRowToStart);
        e.picturePage->SetShown(true);
        QCOMPARE(scrolled.count(), 1);
        QCOMPARE(e.manager->currentTemplatePosition(), 1);
        QCOMPARE(e.shownPreviews(), QList<int>{1});
        QCOMPARE(e.manager->templatePreviews()[0]->mainText(), quote);
        for (home::TemplatePrefab* thumbnail : e.manager->templatesSlider())
            QCOMPARE(thumbnail->mainText(), quote);
        // The position is checked at once, but the marker only after the time of a full move, so
        // the test holds whether it jumps back or travels.
        e.advance(HomeTemplatesManager::MarkerSeconds);
        QCOMPARE(e.manager->markerOffset(), 0.0);
    }

    // --- the save ----------------------------------------------------------------------

    void overlayTellsTheSaveAsItGoes_data()
    {
        QTest::addColumn<double>("step");
        QTest::addColumn<uint>("seed");
        QTest::newRow("60 fps") << Frame << 1u;
        QTest::newRow("30 fps") << 1.0 / 30.0 << 2u;
        QTest::newRow("144 fps") << 1.0 / 144.0 << 3u;
    }
    // Records the overlay in each frame of one save first, then finds the moments when it changes,
    // and last walks the frames again to check what must hold between those moments. Three frame
    // rates show that the timing depends on the clock and not on the number of frames.
    void overlayTellsTheSaveAsItGoes()
    {
        QFETCH(double, step);
        QFETCH(uint, seed);
        Picture e(seed);
        // A second generator with the same seed gives the same first number. This works only as
        // long as the stop is the first thing the save draws after the fixture seeded its own
        // generator.
        const int stop = engine::Random(seed).Range(40, 70);
        e.manager->StartSave();
        QVERIFY(e.manager->isSaving());
        QVERIFY(e.manager->savingShown());
        QCOMPARE(e.manager->savingPageText(), CommonVariables::Template_Saving);
        QCOMPARE(e.manager->savingOpacity(), 0.0);
        QCOMPARE(e.manager->progress(), 0.0);

        QList<OverlayFrame> frames;
        // Runs a second past the end, so that there are frames after the overlay has gone.
        while (e.clock.Time() < OverlayGoneAt + 1.0) {
            e.clock.Advance(step);
            frames.append({e.clock.Time(), e.manager->savingShown(), e.manager->savingPageText(),
                           e.manager->savingOpacity(), e.manager->progress()});
        }
        // A phase ends in the first frame at or past its end, and the next one starts there:
        // each phase may run late by up to a frame.
        const auto within = [step](double time, double nominal, int phases) {
            return time > nominal - 1e-6 && time < nominal + phases * step + 1e-6;
        };
        // Returns -1 when no frame fits. That lies below all the nominal times, so a change that
        // never happened fails the range checks that follow.
        const auto firstWhere = [&](auto&& holds) {
            for (const OverlayFrame& f : frames) {
                if (holds(f))
                    return f.time;
            }
            return -1.0;
        };
        const double savedAt = firstWhere(
            [](const OverlayFrame& f) { return f.text == CommonVariables::Template_Saved; });
        const double goneAt = firstWhere([](const OverlayFrame& f) { return !f.shown; });
        const double fullAt = firstWhere([](const OverlayFrame& f) { return f.progress >= 100; });
        // The opacity is also below 1 while fading in, so the frames up to the end of that phase
        // are left out.
        const double fadingAt = firstWhere(
            [&](const OverlayFrame& f) { return f.time > FadeIn + step && f.opacity < 1.0; });
        // Three phases may each add a frame, so at 30 fps the text must change between 2.2 and 2.3
        // seconds. The request itself is held to two frames further down, because the picture
        // arrives one frame after it.
        QVERIFY2(within(savedAt, CaptureAt, 3), qPrintable(QString::number(savedAt)));
        QVERIFY2(within(goneAt, OverlayGoneAt, 4), qPrintable(QString::number(goneAt)));
        // The ease nears its end slowly: the bar shows full a little before the phase ends.
        QVERIFY2(fullAt > CaptureAt && fullAt < FullAt + 3 * step + 1e-6,
                 qPrintable(QString::number(fullAt)));
        QVERIFY2(within(fadingAt, FadeOutFrom, 4), qPrintable(QString::number(fadingAt)));

        // The picture is asked for once, at its full size, as the first progress ends; the
        // text changes when the gallery has it: here the frame after, when it is rendered.
        QCOMPARE(e.layout->requests.size(), 1);
        const double requestedAt = e.layout->requests[0].time;
        QVERIFY2(within(requestedAt, CaptureAt, 2), qPrintable(QString::number(requestedAt)));
        QVERIFY2(savedAt > requestedAt && savedAt < requestedAt + step + 1e-6,
                 qPrintable(QString::number(savedAt)));
        QCOMPARE(e.layout->requests[0].size,
                 QSize(CommonVariables::Template_SaveWidth, CommonVariables::Template_SaveHeigth));

        double lastProgress = 0.0;
        for (const OverlayFrame& f : frames) {
            const QByteArray at = QByteArray::number(f.time, 'f', 4);
            // Once the overlay is gone the bar is back at 0. These frames skip the rest of the
            // loop, where that drop would count as the bar going backwards.
            if (f.time >= goneAt) {
                QVERIFY2(!f.shown, at);
                QCOMPARE(f.progress, 0.0);
                continue;
            }
            QVERIFY2(f.shown, at);
            QCOMPARE(f.text, f.time < savedAt ? CommonVariables::Template_Saving
                                              : CommonVariables::Template_Saved);
            // Two steps of margin, since the fade-in may end up to a frame late; from there until
            // the fade-out the overlay must be fully opaque.
            if (f.time > FadeIn + 2 * step && f.time < fadingAt)
                QVERIFY2(f.opacity == 1.0, at);
            if (f.time < FadeIn + 0.2 - 1e-6)
                QVERIFY2(f.progress == 0.0, at);
            // Both times are readings of the same clock, so they can be compared with `==`. In
            // that frame the bar stands on its random stop, as the first filling has ended and the
            // second has not yet moved it.
            if (f.time == requestedAt)
                QVERIFY2(f.progress == stop, at);
            if (f.time >= fullAt)
                QVERIFY2(f.progress == 100.0, at);
            QVERIFY2(f.progress >= lastProgress, at);
            lastProgress = f.progress;
        }
        // The upper bound of `Range` is not drawn: 40 to 70 gives 40 to 69.
        QVERIFY(stop >= 40 && stop <= 69);
        QVERIFY(!e.manager->isSaving());
        QCOMPARE(e.gallery.saved.size(), 1);
        QVERIFY(e.toast.shown.isEmpty());
    }

    void twoQuickTapsMakeOnePicture_data()
    {
        QTest::addColumn<double>("secondTapAt");
        QTest::newRow("same frame") << 0.0;
        QTest::newRow("next frame") << Frame;
        QTest::newRow("while the bar fills") << 1.0;
        QTest::newRow("as the picture is taken") << CaptureAt;
        QTest::newRow("while fading out") << OverlayGoneAt - 0.1;
    }
    // Taps again at different moments of a running save. All rows must end with one request, one
    // saved picture and an overlay that closes at the time set by the first tap.
    void twoQuickTapsMakeOnePicture()
    {
        QFETCH(double, secondTapAt);
        Picture e;
        e.manager->StartSave();
        e.advanceTo(secondTapAt);
        e.manager->StartSave();
        // The second tap neither restarts nor stretches the overlay.
        e.advanceTo(OverlayGoneAt + 4 * Frame);
        QVERIFY(!e.manager->savingShown());
        QVERIFY(!e.manager->isSaving());
        // Longer than a whole save of 3.8 seconds, so a second tap that had been queued rather
        // than dropped would show up as a second request.
        e.advance(4.0);
        QCOMPARE(e.layout->requests.size(), 1);
        QCOMPARE(e.gallery.saved.size(), 1);
        QVERIFY(e.toast.shown.isEmpty());

        // Once it is over, the next tap saves again.
        e.manager->StartSave();
        // Counted from now with `advance`, since this save did not start at time zero.
        e.advance(OverlayGoneAt + 0.2);
        QCOMPARE(e.gallery.saved.size(), 2);
    }

    // `captured` is a template id, counted from 0, so position 4 must capture id 3. A direct
    // request outside 1 to `Count` falls back to id 0, whereas the page refuses such a pick.
    void pictureShowsTheTemplateAsked_data()
    {
        QTest::addColumn<bool>("throughPage"); // chosen on the picture page, or asked directly
        QTest::addColumn<int>("position");
        QTest::addColumn<int>("captured");
        QTest::newRow("page, first") << true << 1 << 0;
        QTest::newRow("page, fourth") << true << 4 << 3;
        QTest::newRow("page, last") << true << Count << Count - 1;
        QTest::newRow("direct, last") << false << Count << Count - 1;
        QTest::newRow("direct, one past the list") << false << Count + 1 << 0;
        QTest::newRow("direct, far past the list") << false << 42 << 0;
        QTest::newRow("direct, before the list") << false << 0 << 0;
    }
    void pictureShowsTheTemplateAsked()
    {
        QFETCH(bool, throughPage);
        QFETCH(int, position);
        QFETCH(int, captured);
        Picture e;
        if (throughPage) {
            e.manager->SelectTemplate(position);
            e.advance(1.0);
            e.manager->StartSave();
            e.advance(OverlayGoneAt + 0.1);
        } else {
            // Asked directly there is no overlay to wait for, so a fraction of a second is enough
            // for the picture to be handed over.
            e.page->TakeScreenshot(position);
            e.advance(0.2);
        }
        QCOMPARE(e.layout->requests.size(), 1);
        const CaptureLayout::Request& request = e.layout->requests[0];
        QVERIFY(request.areaShown);
        QCOMPARE(request.shownTemplates, QList<int>{captured});
        QCOMPARE(request.text, e.page->CurrentTovi());
        QVERIFY(!e.area->areaShown()); // taken: the area goes away

        QCOMPARE(e.gallery.saved.size(), 1);
        const auto& saved = e.gallery.saved[0];
        QCOMPARE(saved.image.size(), PictureSize);
        QVERIFY2(DistinctColours(saved.image) > 50, "a blank picture");
        // Compares pixel by pixel with a fresh rendering of the expected template. The check after
        // it shows that the next template looks different with the same text, without which this
        // match could not tell templates apart; the modulo takes the last template back to the
        // first.
        QCOMPARE(saved.image, home::TemplateCatalog::Render(captured, request.text, PictureSize));
        QVERIFY(saved.image !=
                home::TemplateCatalog::Render((captured + 1) % Count, request.text, PictureSize));
        QCOMPARE(saved.album, u"Tovi"_s);
    }

    // The app's own runner: painted on a worker while the UI thread goes on, handed over on
    // the UI thread.
    void pictureIsPaintedOffTheUiThread()
    {
        Picture e;
        QThread* paintedOn = nullptr;
        QThread* deliveredOn = nullptr;
        // Replaces the fixture's runner with one that wraps `PaintOnWorker` and notes the thread
        // at both ends. `paint` and `done` are copied into the lambdas because they are called
        // after the runner has returned. The two pointers are captured by reference, so the test
        // must not leave before the picture has been delivered.
        e.handler->SetRunner([&](ScreenshotHandler::Painting paint, QObject* context,
                                 std::function<void(const QImage&)> done) {
            ScreenshotHandler::PaintOnWorker(
                [&paintedOn, paint] {
                    paintedOn = QThread::currentThread();
                    return paint();
                },
                context,
                [&deliveredOn, done](const QImage& image) {
                    deliveredOn = QThread::currentThread();
                    done(image);
                });
        });
        e.manager->SelectTemplate(4);
        e.advance(1.0);
        // The marker's move took a second of clock time, so the save's times are counted from
        // here.
        const double tappedAt = e.clock.Time();
        e.manager->StartSave();
        e.advanceTo(tappedAt + CaptureAt + 0.1);
        QCOMPARE(e.layout->requests.size(), 1);
        QVERIFY(e.gallery.saved.isEmpty());
        QVERIFY(e.handler->CapturePending());

        // Waits in real time and runs the Qt event loop while the worker paints. The hand clock
        // stands still meanwhile, so the save cannot be given up on, however slow the machine is,
        // within the 20 seconds allowed.
        QTRY_VERIFY_WITH_TIMEOUT(!e.handler->CapturePending(), 20'000);
        QVERIFY(paintedOn && paintedOn != QThread::currentThread());
        QCOMPARE(deliveredOn, QThread::currentThread());
        QCOMPARE(e.gallery.saved.size(), 1);
        const QImage& picture = e.gallery.saved[0].image;
        QCOMPARE(picture.size(), PictureSize);
        QVERIFY2(DistinctColours(picture) > 50, "a blank picture");
        // Position 4 on the page is template id 3.
        QCOMPARE(picture, home::TemplateCatalog::Render(3, e.page->CurrentTovi(), PictureSize));
        e.advanceTo(tappedAt + OverlayGoneAt + 0.2);
        QVERIFY(!e.manager->isSaving());
        QVERIFY(e.toast.shown.isEmpty());
    }

    // A picture that could not be painted (no memory for it) is a failed save, told as one.
    void picturePaintedEmptyIsAFailedSave()
    {
        Picture e;
        // Calls `done` before the runner has even returned, so the handler also has to cope with
        // an answer that comes within its own request.
        e.handler->SetRunner(
            [](const ScreenshotHandler::Painting&, QObject*,
               const std::function<void(const QImage&)>& done) { done(QImage()); });
        QSignalSpy saved(e.handler, &ScreenshotHandler::saved);
        e.manager->StartSave();
        e.advanceTo(OverlayGoneAt + 0.2);
        QVERIFY(e.gallery.saved.isEmpty());
        QCOMPARE(saved.size(), 1);
        // The only argument checked is the signal's first, which is the outcome: false for a
        // failed save.
        QCOMPARE(saved.front().front().toBool(), false);
        QCOMPARE(e.toast.shown, QStringList{ScreenshotHandler::SaveFailedText});
    }

    // A save given up on, whose picture turns up while the next save waits for its own: the
    // late picture is not saved in the other's place.
    void latePictureOfAGivenUpSaveIsDropped()
    {
        Picture e;
        // Counted from the first capture, so the picture arrives at `GiveUpAt` + 4.3. The second
        // save starts at `GiveUpAt` + 0.2 and asks for its own picture 2.2 seconds later, so the
        // late one turns up after that request.
        e.layout->answerAfter = GiveUpAt - CaptureAt + OverlayGoneAt + 0.5;
        e.manager->StartSave();
        e.advanceTo(OverlayGoneAt + 0.1);
        // Holds for the second capture only; the first was painted with the delay set above and is
        // still on its way.
        e.layout->answerAfter.reset();
        e.advanceTo(GiveUpAt + 0.2);
        QCOMPARE(e.toast.shown, QStringList{ScreenshotHandler::SaveFailedText});
        e.manager->StartSave();
        e.advanceTo(GiveUpAt + 0.2 + CaptureAt + 0.1);
        QCOMPARE(e.layout->requests.size(), 2);
        QVERIFY(e.handler->CapturePending());

        // The first picture comes now, while the second is awaited.
        e.advanceTo(GiveUpAt + 0.2 + GiveUpAt + 0.2);
        QVERIFY(e.gallery.saved.isEmpty());
        QVERIFY(!e.handler->CapturePending());
        // One toast for each save: the first was given up on before its picture came, the second
        // never got one.
        QCOMPARE(e.toast.shown.size(), 2);
    }

    void failedSaveIsToldOnceAfterTheOverlay_data()
    {
        QTest::addColumn<bool>("succeed");
        QTest::addColumn<double>("answerAt"); // negative: as soon as it is handed the picture
        QTest::addColumn<double>("toastAt");  // negative: no toast
        QTest::newRow("fails at once") << false << -1.0 << OverlayGoneAt;
        QTest::newRow("fails while the bar fills up") << false << CaptureAt + 0.5 << OverlayGoneAt;
        QTest::newRow("fails while fading out") << false << OverlayGoneAt - 0.2 << OverlayGoneAt;
        QTest::newRow("fails after the overlay")
            << false << OverlayGoneAt + 1.5 << OverlayGoneAt + 1.5;
        QTest::newRow("saved at once") << true << -1.0 << -1.0;
        QTest::newRow("saved after the overlay") << true << OverlayGoneAt + 1.5 << -1.0;
    }
    // The toast is due at the later of two moments, the failure and the end of the overlay. A
    // failure at 2.7 is told at 3.8, one at 5.3 is told at 5.3, and a success is not told at all.
    void failedSaveIsToldOnceAfterTheOverlay()
    {
        QFETCH(bool, succeed);
        QFETCH(double, answerAt);
        QFETCH(double, toastAt);
        Picture e;
        e.gallery.succeed = succeed;
        e.gallery.answerAtOnce = answerAt < 0;
        e.manager->StartSave();
        double toldAt = -1.0;
        while (e.clock.Time() < OverlayGoneAt + 3.0) {
            e.clock.Advance(Frame);
            // The small allowance absorbs rounding in the summed frame times, and `pending` keeps
            // the answer from being given twice.
            if (answerAt >= 0 && e.clock.Time() >= answerAt - 1e-9 && e.gallery.pending)
                e.gallery.Finish(succeed);
            if (toldAt < 0 && !e.toast.shown.isEmpty()) {
                toldAt = e.clock.Time();
                QVERIFY2(!e.manager->savingShown(), "the toast came under the overlay");
            }
        }
        // The gallery double counts the pictures handed to it, so the count is 1 even in the rows
        // where saving fails.
        QCOMPARE(e.gallery.saved.size(), 1);
        QVERIFY(!e.gallery.pending);
        if (toastAt < 0) {
            QVERIFY(e.toast.shown.isEmpty());
            return;
        }
        QCOMPARE(e.toast.shown, QStringList{ScreenshotHandler::SaveFailedText});
        // Five frames are allowed, since the phases of the overlay may each end a frame late.
        QVERIFY2(toldAt > toastAt - 1e-6 && toldAt < toastAt + 5 * Frame,
                 qPrintable(QString::number(toldAt)));
    }

    // "Fotografie salvată" only once the gallery said it saved the picture, and not at all
    // when it did not, or said so only after the overlay was gone.
    void overlaySaysSavedOnlyOnceTheGalleryDid_data()
    {
        QTest::addColumn<bool>("rendered");
        QTest::addColumn<bool>("succeed");
        QTest::addColumn<double>("answerAt"); // negative: as soon as it is handed the picture
        QTest::addColumn<bool>("toldSaved");
        QTest::newRow("saved at once") << true << true << -1.0 << true;
        QTest::newRow("saved while the bar fills up") << true << true << CaptureAt + 0.6 << true;
        QTest::newRow("saved while fading out") << true << true << OverlayGoneAt - 0.2 << true;
        QTest::newRow("saved after the overlay") << true << true << OverlayGoneAt + 1.0 << false;
        QTest::newRow("failed at once") << true << false << -1.0 << false;
        QTest::newRow("failed late") << true << false << CaptureAt + 0.6 << false;
        QTest::newRow("never rendered") << false << false << -1.0 << false;
    }
    // Notes when the gallery answered and when the text first changed, and checks in each frame
    // that the text is not ahead of the answer. At the end the two moments must fall in the same
    // frame.
    void overlaySaysSavedOnlyOnceTheGalleryDid()
    {
        QFETCH(bool, rendered);
        QFETCH(bool, succeed);
        QFETCH(double, answerAt);
        QFETCH(bool, toldSaved);
        Picture e;
        if (!rendered)
            e.layout->answerAfter.reset();
        e.gallery.succeed = succeed;
        e.gallery.answerAtOnce = answerAt < 0;
        e.manager->StartSave();
        double answeredAt = -1.0;
        double savedShownAt = -1.0;
        while (e.clock.Time() < OverlayGoneAt + 3.0) {
            e.clock.Advance(Frame);
            if (answerAt >= 0 && e.clock.Time() >= answerAt - 1e-9 && e.gallery.pending) {
                e.gallery.Finish(succeed);
                answeredAt = e.clock.Time();
            }
            // In the rows answered at once, the gallery replies inside `Advance`, so the time is
            // picked up here. A picture handed over and no longer pending has been answered.
            if (answeredAt < 0 && !e.gallery.saved.isEmpty() && !e.gallery.pending)
                answeredAt = e.clock.Time();
            const bool saysSaved = e.manager->savingPageText() == CommonVariables::Template_Saved;
            if (saysSaved && e.manager->savingShown() && savedShownAt < 0)
                savedShownAt = e.clock.Time();
            if (saysSaved && e.manager->savingShown())
                QVERIFY2(answeredAt >= 0 && succeed, "told saved before the gallery said so");
        }
        // A success that comes after the overlay has gone gives neither this text nor a toast, as
        // the next check shows.
        QCOMPARE(savedShownAt >= 0, toldSaved);
        if (toldSaved)
            QCOMPARE(savedShownAt, answeredAt);
        QCOMPARE(e.toast.shown.isEmpty(), succeed);
    }

    void captureTheWindowNeverRendersIsGivenUp_data()
    {
        QTest::addColumn<double>("renderedAfter"); // negative: never
        QTest::addColumn<bool>("saved");
        QTest::newRow("rendered the next frame") << 0.0 << true;
        QTest::newRow("rendered late but in time") << 1.5 << true;
        QTest::newRow("rendered too late") << 2.5 << false;
        QTest::newRow("never rendered") << -1.0 << false;
    }
    // Varies how long the window takes to deliver the picture. The capture area must stay up while
    // the picture is awaited, and come down when it arrives or is given up on.
    void captureTheWindowNeverRendersIsGivenUp()
    {
        QFETCH(double, renderedAfter);
        QFETCH(bool, saved);
        Picture e;
        if (renderedAfter < 0)
            e.layout->answerAfter.reset();
        else
            e.layout->answerAfter = renderedAfter;
        e.manager->StartSave();
        e.advanceTo(CaptureAt + 0.1);
        QCOMPARE(e.layout->requests.size(), 1);
        // A tenth of a second after the request only the picture due in the next frame has
        // arrived, so the area is still up in the other rows.
        QCOMPARE(e.area->areaShown(), renderedAfter < 0 || renderedAfter > 0.1);
        e.advanceTo(GiveUpAt - 0.1);
        QCOMPARE(e.area->areaShown(), !saved); // still waiting for its picture
        QVERIFY(e.toast.shown.isEmpty());

        double toldAt = -1.0;
        // Runs on past the moment when the picture delayed by 2.5 seconds arrives, to see that it
        // is not saved once it has been given up on.
        while (e.clock.Time() < GiveUpAt + 2.0) {
            e.clock.Advance(Frame);
            if (toldAt < 0 && !e.toast.shown.isEmpty())
                toldAt = e.clock.Time();
        }
        QVERIFY(!e.area->areaShown());
        QVERIFY(!e.handler->CapturePending());
        QCOMPARE(e.gallery.saved.size(), saved ? 1 : 0);
        if (saved) {
            QVERIFY(e.toast.shown.isEmpty());
            return;
        }
        QCOMPARE(e.toast.shown, QStringList{ScreenshotHandler::SaveFailedText});
        QVERIFY2(toldAt > GiveUpAt - 1e-6 && toldAt < GiveUpAt + 4 * Frame,
                 qPrintable(QString::number(toldAt)));
    }

    void lostPictureIsToldEvenWhenTheNextSaveHasBegun_data()
    {
        QTest::addColumn<bool>("neverRendered"); // or rendered, and the gallery is slow
        QTest::addColumn<double>("lostAt");
        // The window never renders the first picture: it is given up on after its overlay.
        QTest::newRow("given up") << true << GiveUpAt;
        // The gallery answers the first picture late, after the overlay.
        QTest::newRow("slow gallery") << false << OverlayGoneAt + 0.4;
    }
    // The second save starts at 4.0, so the first picture is lost while the second overlay is up:
    // a slow gallery answers at 4.2. The toast must wait for that overlay and must not be dropped
    // when the second save succeeds.
    void lostPictureIsToldEvenWhenTheNextSaveHasBegun()
    {
        QFETCH(bool, neverRendered);
        QFETCH(double, lostAt);
        Picture e;
        if (neverRendered)
            e.layout->answerAfter.reset();
        e.gallery.answerAtOnce = false;
        e.manager->StartSave();
        e.advanceTo(OverlayGoneAt + 0.2);
        QVERIFY(!e.manager->isSaving());
        QVERIFY(e.toast.shown.isEmpty());
        // The user taps again before hearing of the first picture.
        e.layout->answerAfter = 0.0;
        e.manager->StartSave();
        e.advanceTo(lostAt);
        // Only the first picture is with the gallery at this point, so this answer belongs to it.
        // The second is not taken until about 6.2.
        if (!neverRendered)
            e.gallery.Finish(false);
        e.advanceTo(OverlayGoneAt + 0.2 + CaptureAt + 0.1);
        // Answers the second picture, taken just before, with a success.
        e.gallery.Finish(true);
        e.advanceTo(2 * OverlayGoneAt + 1.0);
        QVERIFY(!e.manager->isSaving());
        // A picture that was never rendered does not reach the gallery, so only the second is
        // counted. With a slow gallery both were handed over.
        QCOMPARE(e.gallery.saved.size(), neverRendered ? 1 : 2);
        // The first save's failure came in during the second save: it is told when that
        // overlay is gone, whatever the second save's outcome.
        QCOMPARE(e.toast.shown, QStringList{ScreenshotHandler::SaveFailedText});
    }

    // --- the picture's name ------------------------------------------------------------

    void fileNameIsTheLocalTime_data()
    {
        QTest::addColumn<QDateTime>("time");
        QTest::addColumn<QString>("name");
        QTest::newRow("morning") << QDateTime(QDate(2024, 3, 5), QTime(7, 8, 9))
                                 << u"tovi-2024-03-05-070809.png"_s;
        QTest::newRow("afternoon, 24-hour")
            << QDateTime(QDate(2024, 2, 29), QTime(17, 4, 0)) << u"tovi-2024-02-29-170400.png"_s;
        QTest::newRow("midnight") << QDateTime(QDate(2025, 1, 1), QTime(0, 0, 0))
                                  << u"tovi-2025-01-01-000000.png"_s;
        QTest::newRow("last second of a year")
            << QDateTime(QDate(2023, 12, 31), QTime(23, 59, 59, 999))
            << u"tovi-2023-12-31-235959.png"_s;
    }
    // Fields are padded with zeros, so 7:08:09 becomes 070809 and the names sort by time.
    // Milliseconds are cut off, not rounded: 23:59:59.999 stays in the old year.
    void fileNameIsTheLocalTime()
    {
        QFETCH(QDateTime, time);
        QFETCH(QString, name);
        QCOMPARE(ScreenshotHandler::FileNameFor(time), name);
    }

    // The name comes from the system's time and not from the hand clock, so it cannot be foretold.
    // The test reads the real time just before and just after the capture and requires the name to
    // lie between the two.
    void savedPictureIsNamedWhenItIsTaken()
    {
        Picture e;
        e.manager->StartSave();
        e.advanceTo(CaptureAt - Frame);
        const QDateTime before = QDateTime::currentDateTime();
        e.advanceTo(CaptureAt + 0.1);
        const QDateTime after = QDateTime::currentDateTime();
        QCOMPARE(e.gallery.saved.size(), 1);
        const QString name = e.gallery.saved[0].fileName;
        static const QRegularExpression pattern(u"^tovi-(\\d{4}-\\d{2}-\\d{2}-\\d{6})\\.png$"_s);
        const QRegularExpressionMatch match = pattern.match(name);
        QVERIFY2(match.hasMatch(), qPrintable(name));
        // Read back with the app's own pattern, so a name that looks right but is no real date
        // fails as well.
        const QDateTime named =
            QDateTime::fromString(match.captured(1), CommonVariables::Pattern_TemplateSaving);
        QVERIFY2(named.isValid(), qPrintable(name));
        // The name holds whole seconds, so `before` is cut to its second too. If it was read at
        // 10:00:00.700 and the picture was taken at .750, the name says 10:00:00, which would
        // otherwise count as too early.
        QVERIFY2(named >= before.addMSecs(-before.time().msec()) && named <= after,
                 qPrintable(name));
    }
};

// The pictures' text needs the fonts of a GUI application.
QTEST_MAIN(TestPicture)
#include "tst_picture.moc"
