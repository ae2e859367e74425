// bench_picture_stall: how long the UI thread goes without a frame while a picture is saved.
// The real app objects and layouts run in a real window, ticked in real time by the app's
// own FrameDriver; the real desktop gallery writes into a temporary pictures folder. For
// each template in turn the benchmark taps save and watches from the tap to the end of the
// overlay:
//
//   clock   the gaps between consecutive frames of the FrameClock, which runs all the
//           app's animations: a gap past one frame is a stutter the user sees
//   render  the gaps between consecutive frames the window presented (frameSwapped); the
//           window is asked for a frame on every clock frame, so that an idle stretch with
//           nothing to redraw does not count as a gap
//
//   bench_picture_stall [saves]     prints one line per save, then
//   picture save: longest frame 16.9 ms (clock), 17.2 ms (render), frames 229, goal 16.7 ms
//
// The summary is the worst save's figures. The driver's timer has a 16 ms period, so an
// ordinary frame is 16-17 ms long on the clock: it is the frames well past the goal that
// count. Each line also tells where the longest gap fell, relative to the moment the
// picture was asked for, and how long the capture (painting the picture on its worker and
// the way back to the UI thread), the hand-over to the gallery and the writing took; a last
// line gives what grabbing a plain 1080 x 1080 square from the window would cost, for
// comparison. The platform plugin is the one QT_QPA_PLATFORM names, offscreen
// when it names none; run it under `xvfb-run -a` with QT_QPA_PLATFORM=xcb for a real X
// server.

#include "../BenchApp.h"
#include "CommonVariables.h"
#include "app/AppRoot.h"
#include "app/AppWindow.h"
#include "app/Appearance.h"
#include "engine/FrameDriver.h"
#include "platform/desktop/PicturesFolderSaver.h"
#include "platform/doubles/PlatformDoubles.h"
#include "records/Quotes.h"

#include <QDirIterator>
#include <QElapsedTimer>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QQmlApplicationEngine>
#include <QQmlComponent>
#include <QQuickItem>
#include <QQuickItemGrabResult>
#include <QQuickStyle>
#include <QQuickWindow>
#include <QTemporaryDir>
#include <QThread>
#include <QtQml/QQmlExtensionPlugin>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <mutex>
#include <vector>

Q_IMPORT_QML_PLUGIN(ToviPlugin)

using namespace Qt::StringLiterals;

namespace {

using core::CommonVariables;

constexpr double GoalMs = 1000.0 / 60.0;

[[noreturn]] void fail(const QString& message)
{
    std::fprintf(stderr, "bench_picture_stall: %s\n", qUtf8Printable(message));
    std::exit(1);
}

// Runs the event loop until `done` holds; false after `timeoutMs`.
bool runUntil(const std::function<bool()>& done, int timeoutMs)
{
    QElapsedTimer waited;
    waited.start();
    while (!done()) {
        if (waited.elapsed() > timeoutMs)
            return false;
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
    }
    return true;
}

void runFor(int ms)
{
    QElapsedTimer waited;
    waited.start();
    runUntil([&] { return waited.elapsed() >= ms; }, ms + 1000);
}

// The desktop gallery, timed: how long handing the picture over blocks the UI thread, and
// how long the writing thread takes to answer.
class TimedGallery : public platform::GallerySaver {
public:
    TimedGallery(const QString& folder, const QElapsedTimer& since)
        : m_saver(folder)
        , m_since(since)
    {
    }

    void SaveImage(const QImage& image, const QString& album, const QString& fileName,
                   std::function<void(bool)> done) override
    {
        const qint64 start = m_since.nsecsElapsed();
        handedAt = start;
        m_saver.SaveImage(image, album, fileName, [this, done = std::move(done)](bool ok) {
            answeredAt = m_since.nsecsElapsed();
            if (done)
                done(ok);
        });
        handOverNs = m_since.nsecsElapsed() - start;
    }

    qint64 handedAt = 0;
    qint64 handOverNs = 0;
    qint64 answeredAt = 0;

private:
    platform::PicturesFolderSaver m_saver;
    const QElapsedTimer& m_since;
};

struct Gap {
    double ms = 0.0;
    qint64 endsAt = 0; // ns on the benchmark's timer
};

Gap longestGap(const std::vector<qint64>& times, qint64 from, qint64 to, int* count = nullptr)
{
    Gap longest;
    qint64 previous = from;
    int n = 0;
    for (qint64 t : times) {
        if (t < from || t > to)
            continue;
        ++n;
        if (double(t - previous) / 1e6 > longest.ms)
            longest = {double(t - previous) / 1e6, t};
        previous = t;
    }
    if (count)
        *count = n;
    return longest;
}

struct SaveFigures {
    int position = 0;
    Gap clock;
    Gap render;
    int clockFrames = 0;
    int renderFrames = 0;
    double captureMs = 0.0;  // asked for to taken: the painting on its worker and the way back
    double handOverMs = 0.0; // the gallery's SaveImage on the UI thread
    double writeMs = 0.0;    // handed over to answered: conversion and PNG on the worker
    qint64 requestedAt = 0;
    bool saved = false;
};

} // namespace

int main(int argc, char* argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication application(argc, argv);
    const int saves = argc > 1 ? std::max(1, std::atoi(argv[1])) : home::TemplatePrefab::Count;

    // As main.cpp sets the app up: bundled fonts, Basic style, the default render loop.
    const app::Appearance appearance;

    QTemporaryDir data;
    QTemporaryDir pictures;
    if (!data.isValid() || !pictures.isValid())
        fail(u"no temporary folder"_s);
    // A later run, so the splash goes straight to the main scene.
    platform::doubles::MemoryPreferences preferences;
    preferences.values.insert(CommonVariables::PrefsFirstRun, u"Mon Jan 15 09:30:00 2024"_s);
    const QStringList quotes{
        u"Cine se scoală de dimineață departe ajunge."_s,
        u"Răbdarea este amară, dar rodul ei este dulce.@— Jean-Jacques Rousseau"_s,
        u"Nu lăsa pe mâine ce poți face astăzi."_s,
    };
    if (!core::StoredFiles(data.path())
             .Write(CommonVariables::QuotesListPathFile,
                    core::Quotes{quotes, 1, core::DateTime::Now()}))
        fail(u"cannot write the quote list"_s);

    QElapsedTimer since;
    since.start();
    TimedGallery gallery(pictures.path(), since);
    bench::DoubledPlatform doubles;
    app::AppRoot root(data.path(), doubles.services(preferences, &gallery));
    engine::FrameDriver driver(root.clock());
    root.Start();
    QQmlApplicationEngine engine;
    QQuickWindow* window = app::LoadWindow(engine, root);
    if (!window)
        fail(u"Main.qml made no window"_s);

    // Frames, as they happen. frameSwapped comes from the render thread when there is one.
    std::mutex lock;
    std::vector<qint64> clockFrames;
    std::vector<qint64> renderFrames;
    bool renderThread = false;
    QObject::connect(
        window, &QQuickWindow::frameSwapped, window,
        [&] {
            const qint64 now = since.nsecsElapsed();
            std::lock_guard guard(lock);
            renderFrames.push_back(now);
            renderThread = renderThread || QThread::currentThread() != application.thread();
        },
        Qt::DirectConnection);

    if (!runUntil(
            [&] {
                return root.sceneLoader()->currentScene() == CommonVariables::ScenesApplication &&
                       root.main() && root.main()->home()->globalManager()->hasQuote();
            },
            20'000))
        fail(u"the main scene never came"_s);
    runFor(1000);
    root.main()->home()->footer()->ScreenAction();
    runFor(1000);
    if (!root.main()->home()->picturePage()->shown())
        fail(u"the picture page did not open"_s);

    home::HomeTemplatesManager* page = root.main()->home()->templates();
    home::ScreenshotHandler* handler = root.main()->home()->screenshotHandler();
    QObject probe;
    std::vector<SaveFigures> figures;
    for (int i = 0; i < saves; ++i) {
        SaveFigures f;
        f.position = 1 + i % home::TemplatePrefab::Count;
        page->SelectTemplate(f.position);
        runFor(700);
        if (page->currentTemplatePosition() != f.position)
            fail(u"template %1 was not selected"_s.arg(f.position));

        qint64 takenAt = 0;
        bool answered = false;
        const QMetaObject::Connection requested =
            QObject::connect(handler, &home::ScreenshotHandler::captureRequested, &probe,
                             [&] { f.requestedAt = since.nsecsElapsed(); });
        const QMetaObject::Connection taken =
            QObject::connect(handler, &home::ScreenshotHandler::captureTaken, &probe,
                             [&] { takenAt = since.nsecsElapsed(); });
        const QMetaObject::Connection saved =
            QObject::connect(handler, &home::ScreenshotHandler::saved, &probe, [&](bool ok) {
                answered = true;
                f.saved = ok;
            });
        {
            std::lock_guard guard(lock);
            clockFrames.clear();
            renderFrames.clear();
        }
        // Keeps the clock ticking, stamps every frame at its start and has the window draw
        // a frame for each: Qt Quick skips frames in which nothing changed (the bar's last
        // stretch moves by less than its resolution), and a gap there would be no stall.
        const int stamp = root.clock().AddUpdate(&probe, [&](double) {
            clockFrames.push_back(since.nsecsElapsed());
            window->update();
        });

        const qint64 tappedAt = since.nsecsElapsed();
        page->StartSave();
        if (!runUntil([&] { return !page->isSaving(); }, 15'000))
            fail(u"the overlay never ended"_s);
        const qint64 endedAt = since.nsecsElapsed();
        root.clock().RemoveUpdate(stamp);
        if (!runUntil([&] { return answered; }, 15'000))
            fail(u"the gallery never answered"_s);
        QObject::disconnect(requested);
        QObject::disconnect(taken);
        QObject::disconnect(saved);

        f.clock = longestGap(clockFrames, tappedAt, endedAt, &f.clockFrames);
        {
            std::lock_guard guard(lock);
            f.render = longestGap(renderFrames, tappedAt, endedAt, &f.renderFrames);
        }
        f.captureMs = takenAt && f.requestedAt ? double(takenAt - f.requestedAt) / 1e6 : -1.0;
        f.handOverMs = double(gallery.handOverNs) / 1e6;
        f.writeMs = gallery.answeredAt > gallery.handedAt
                        ? double(gallery.answeredAt - gallery.handedAt) / 1e6
                        : -1.0;
        figures.push_back(f);

        const auto where = [&](const Gap& gap) {
            return f.requestedAt ? double(gap.endsAt - f.requestedAt) / 1e6 : 0.0;
        };
        std::printf("template %d: longest frame %.1f ms (clock, ends %+.0f ms from the capture), "
                    "%.1f ms (render, ends %+.0f ms), frames %d clock / %d render; capture "
                    "%.1f ms, hand-over %.2f ms, writing %.1f ms%s\n",
                    f.position, f.clock.ms, where(f.clock), f.render.ms, where(f.render),
                    f.clockFrames, f.renderFrames, f.captureMs, f.handOverMs, f.writeMs,
                    f.saved ? "" : ", NOT SAVED");
        std::fflush(stdout);
        runFor(500);
    }

    // The reference: a window grab of a plain square, what any 1080 x 1080 grab and its
    // read-back cost here.
    QQmlComponent plainSquare(&engine);
    plainSquare.setData("import QtQuick\nRectangle { x: -2000; width: 1080; height: 1080; "
                        "color: \"#336699\" }\n",
                        QUrl(u"plain_square.qml"_s));
    auto* square = qobject_cast<QQuickItem*>(plainSquare.create());
    if (!square)
        fail(u"the plain square did not load"_s);
    square->setParentItem(window->contentItem());
    std::vector<double> plainGrabs;
    for (int i = 0; i < 3; ++i) {
        bool ready = false;
        const qint64 start = since.nsecsElapsed();
        const QSharedPointer<QQuickItemGrabResult> grab = square->grabToImage(QSize(1080, 1080));
        if (!grab)
            fail(u"the plain square could not be grabbed"_s);
        QObject::connect(grab.data(), &QQuickItemGrabResult::ready, &probe, [&] { ready = true; });
        window->update();
        if (!runUntil([&] { return ready; }, 10'000))
            fail(u"the plain square's grab never came"_s);
        plainGrabs.push_back(double(since.nsecsElapsed() - start) / 1e6);
        runFor(100);
    }
    delete square;
    std::printf("plain 1080 x 1080 grab: %.1f ms, then %.1f ms and %.1f ms\n", plainGrabs[0],
                plainGrabs[1], plainGrabs[2]);

    const auto worst = std::max_element(
        figures.begin(), figures.end(),
        [](const SaveFigures& a, const SaveFigures& b) { return a.clock.ms < b.clock.ms; });
    double worstRender = 0.0;
    for (const SaveFigures& f : figures)
        worstRender = std::max(worstRender, f.render.ms);
    std::printf("platform %s, %s, render loop on %s\n",
                qUtf8Printable(QGuiApplication::platformName()),
                window->rendererInterface()->graphicsApi() == QSGRendererInterface::Software
                    ? "software"
                    : "hardware API",
                renderThread ? "its own thread" : "the UI thread");
    std::printf("picture save: longest frame %.1f ms (clock), %.1f ms (render), frames %d, "
                "goal %.1f ms\n",
                worst->clock.ms, worstRender, worst->clockFrames, GoalMs);
    const bool allSaved =
        std::all_of(figures.begin(), figures.end(), [](const SaveFigures& f) { return f.saved; });
    return allSaved ? 0 : 1;
}
