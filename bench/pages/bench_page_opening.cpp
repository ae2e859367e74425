// bench_page_opening: what the main scene's first step and each page's first opening cost on
// the UI thread, with the real app objects and layouts in a real window. Frames are stepped
// by hand at 60 a second of real time (each step advances the app's FrameClock by one frame,
// then the event loop runs until the frame's 16.7 ms are over, as under the app's driver), and
// each step is timed on the wall clock:
//
//   scene     the step in which the start-up scene gives way to the main scene
//   idle      the longest frame (its step and the rest of its time in the event loop, where
//             the pages made in the background are incubated) in the 2 s the main scene then
//             stands idle on the home page: past 16.7 ms, a frame is late
//   <page>    the longest step from the tap that opens the page to the end of its fade
//
//   bench_page_opening [runs]     prints one line per run, then the medians:
//   page opening: scene 25.1 ms, idle 17.0 ms, Settings 0.6 ms, Favorites 0.8 ms, ...
//
// Each run is a fresh app in the same process, on a later run's data folder. The platform
// plugin is the one QT_QPA_PLATFORM names, offscreen when it names none; run it under
// `xvfb-run -a` with QT_QPA_PLATFORM=xcb for a real X server.

#include "../BenchApp.h"
#include "CommonVariables.h"
#include "StoredFiles.h"
#include "app/AppRoot.h"
#include "app/AppWindow.h"
#include "app/Appearance.h"
#include "app/MainScene.h"
#include "platform/doubles/PlatformDoubles.h"
#include "records/PersonalData.h"
#include "records/Quotes.h"

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QQmlApplicationEngine>
#include <QQuickWindow>
#include <QTemporaryDir>
#include <QtQml/QQmlExtensionPlugin>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <map>
#include <vector>

Q_IMPORT_QML_PLUGIN(ToviPlugin)

using namespace Qt::StringLiterals;

namespace {

using core::CommonVariables;
using startup::PagesManipulator;
using PageId = PagesManipulator::PageId;

constexpr double Frame = 1.0 / 60.0;
constexpr qint64 FrameNs = 16'666'667;

[[noreturn]] void fail(const QString& message)
{
    std::fprintf(stderr, "bench_page_opening: %s\n", qUtf8Printable(message));
    std::exit(1);
}

// One frame: the clock's step and the events it caused, timed; then the rest of the frame's
// time in the event loop, where Qt's own timers (the incubation of objects among them) run.
class Stepper {
public:
    explicit Stepper(engine::FrameClock& clock) : m_clock(clock) {}

    double Step()
    {
        QElapsedTimer frame;
        frame.start();
        m_clock.Advance(Frame);
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::processEvents();
        const double ms = double(frame.nsecsElapsed()) / 1e6;
        while (frame.nsecsElapsed() < FrameNs)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
        m_frameMs = double(frame.nsecsElapsed()) / 1e6;
        return ms;
    }

    // The longest frame of `frames`, its time in the event loop included.
    double LongestFrame(int frames)
    {
        double longest = 0.0;
        for (int i = 0; i < frames; ++i) {
            Step();
            longest = std::max(longest, m_frameMs);
        }
        return longest;
    }

    // The longest step of `frames`.
    double Longest(int frames)
    {
        double longest = 0.0;
        for (int i = 0; i < frames; ++i)
            longest = std::max(longest, Step());
        return longest;
    }

    // Steps until `done` holds; false after `frames`.
    bool Until(const std::function<bool()>& done, int frames)
    {
        for (int i = 0; i < frames && !done(); ++i)
            Step();
        return done();
    }

private:
    engine::FrameClock& m_clock;
    double m_frameMs = 0.0;
};

const QList<PageId> pagesToOpen{PageId::Settings,     PageId::Favorites, PageId::Search,
                                PageId::Categories,   PageId::OwnQuotes, PageId::Notifications,
                                PageId::Gestures,     PageId::Updates,   PageId::Request,
                                PageId::RequestSubmit};

struct RunFigures {
    double sceneMs = 0.0;
    double idleMs = 0.0;
    std::map<PageId, double> pageMs;
};

RunFigures run()
{
    QTemporaryDir data;
    if (!data.isValid())
        fail(u"no temporary folder"_s);
    // A later run, so the splash goes straight to the main scene.
    platform::doubles::MemoryPreferences preferences;
    preferences.values.insert(CommonVariables::PrefsFirstRun, u"Mon Jan 15 09:30:00 2024"_s);
    core::StoredFiles files(data.path());
    const QStringList quotes{
        u"Cine se scoală de dimineață departe ajunge."_s,
        u"Răbdarea este amară, dar rodul ei este dulce.@— Jean-Jacques Rousseau"_s,
        u"Nu lăsa pe mâine ce poți face astăzi."_s,
    };
    if (!files.Write(CommonVariables::QuotesListPathFile,
                     core::Quotes{quotes, 1, core::DateTime::Now()}) ||
        !files.Write(CommonVariables::PersonalDataPathFile, core::PersonalData{}))
        fail(u"cannot write the data folder"_s);

    bench::DoubledPlatform doubles;
    app::AppRoot root(data.path(), doubles.services(preferences));
    root.Start();
    QQmlApplicationEngine engine;
    QQuickWindow* window = app::LoadWindow(engine, root);
    if (!window)
        fail(u"Main.qml made no window"_s);
    window->resize(405, 720);

    Stepper stepper(root.clock());
    RunFigures figures;
    const auto inScene = [&] {
        return root.sceneLoader()->currentScene() == CommonVariables::ScenesApplication;
    };
    bool sceneSeen = false;
    for (int i = 0; i < 20 * 60 && !sceneSeen; ++i) {
        const double ms = stepper.Step();
        if (inScene()) {
            figures.sceneMs = ms;
            sceneSeen = true;
        }
    }
    if (!sceneSeen)
        fail(u"the main scene never came"_s);

    figures.idleMs = stepper.LongestFrame(120);
    PagesManipulator* pages = root.main()->pages();
    for (const PageId id : pagesToOpen) {
        const QString name = PagesManipulator::PageName(id);
        QElapsedTimer tap;
        tap.start();
        pages->Open(id);
        const double openMs = double(tap.nsecsElapsed()) / 1e6;
        // The fade, and a few frames after it.
        const int fadeFrames = int(PagesManipulator::FadeSeconds / Frame) + 4;
        figures.pageMs[id] = std::max(openMs, stepper.Longest(fadeFrames));
        if (pages->currentPageId() != id)
            fail(name + u" did not open"_s);
        pages->Open(PageId::Home);
        stepper.Longest(fadeFrames);
    }
    return figures;
}

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    const std::size_t middle = values.size() / 2;
    return values.size() % 2 == 1 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

QString line(const QString& head, double scene, double idle,
             const std::function<double(PageId)>& page)
{
    QString text = head + u": scene %1 ms, idle %2 ms"_s.arg(scene, 0, 'f', 1).arg(idle, 0, 'f', 1);
    for (const PageId id : pagesToOpen)
        text += u", %1 %2 ms"_s.arg(PagesManipulator::PageName(id)).arg(page(id), 0, 'f', 1);
    return text;
}

} // namespace

int main(int argc, char* argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication application(argc, argv);
    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 5;
    // As main.cpp sets the app up: bundled fonts, Basic style, the default render loop.
    const app::Appearance appearance;

    std::vector<RunFigures> all;
    for (int i = 0; i < runs; ++i) {
        all.push_back(run());
        const RunFigures& f = all.back();
        std::printf("%s\n", qUtf8Printable(line(u"run %1"_s.arg(i + 1), f.sceneMs, f.idleMs,
                                                [&](PageId id) { return f.pageMs.at(id); })));
        std::fflush(stdout);
    }
    const auto medianOf = [&](const std::function<double(const RunFigures&)>& pick) {
        std::vector<double> values;
        for (const RunFigures& f : all)
            values.push_back(pick(f));
        return median(values);
    };
    std::printf("%s\n",
                qUtf8Printable(
                    line(u"page opening"_s, medianOf([](const RunFigures& f) { return f.sceneMs; }),
                         medianOf([](const RunFigures& f) { return f.idleMs; }), [&](PageId id) {
                             return medianOf([id](const RunFigures& f) { return f.pageMs.at(id); });
                         })));
    return 0;
}
