// bare_window: the cheapest Qt Quick window there is, of the app's size and style. It prints
// the CLOCK_MONOTONIC time of its first presented frame and quits, so bench_startup can set
// the app's start-up against what any Qt Quick window costs on the same machine. It also
// prints the points of its start the app reports too, and its CPU time, all threads together:
//
//   first-frame-ns <ns>
//   point-ns main <ns>       main() is entered
//   point-ns set-up <ns>     the application object is made, the style set
//   point-ns engine <ns>     the QML engine is made
//   point-ns layouts <ns>    the window's layout is loaded and its objects made
//   cpu-ns <ns>

#include <QGuiApplication>
#include <QQmlApplicationEngine>
#include <QQuickStyle>
#include <QQuickWindow>

#include <cstdio>
#include <ctime>
#include <utility>

using namespace Qt::StringLiterals;

namespace {

qint64 monotonicNanoseconds()
{
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return qint64(now.tv_sec) * 1'000'000'000 + now.tv_nsec;
}

// The app's window without its contents: same size and background, nothing on it.
constexpr QByteArrayView windowQml = R"(
import QtQuick
import QtQuick.Window

Window {
    width: 405
    height: 720
    visible: true
    color: "#111113"
    title: "bare window"
}
)";

} // namespace

int main(int argc, char* argv[])
{
    const qint64 mainNs = monotonicNanoseconds();
    QGuiApplication application(argc, argv);
    // The app picks this style before its first QML is loaded; so does the reference.
    QQuickStyle::setStyle(u"Basic"_s);

    const qint64 setUpNs = monotonicNanoseconds();
    QQmlApplicationEngine engine;
    const qint64 engineNs = monotonicNanoseconds();
    engine.loadData(windowQml.toByteArray(), QUrl(u"bare_window.qml"_s));
    const qint64 layoutsNs = monotonicNanoseconds();
    auto* window = engine.rootObjects().isEmpty()
                       ? nullptr
                       : qobject_cast<QQuickWindow*>(engine.rootObjects().front());
    if (!window) {
        std::fputs("bare_window: the window did not load\n", stderr);
        return 1;
    }

    // Taken in the GUI thread once the swap is reported, exactly as the app's own report
    // does, so that with a threaded render loop both include the same hop between threads.
    bool reported = false;
    QObject::connect(window, &QQuickWindow::frameSwapped, window,
                     [&reported, mainNs, setUpNs, engineNs, layoutsNs] {
                         if (reported)
                             return;
                         reported = true;
                         const qint64 frameNs = monotonicNanoseconds();
                         timespec cpu{};
                         clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &cpu);
                         std::printf("first-frame-ns %lld\n", static_cast<long long>(frameNs));
                         const std::pair<const char*, qint64> points[] = {{"main", mainNs},
                                                                          {"set-up", setUpNs},
                                                                          {"engine", engineNs},
                                                                          {"layouts", layoutsNs}};
                         for (const auto& [name, ns] : points)
                             std::printf("point-ns %s %lld\n", name, static_cast<long long>(ns));
                         std::printf("cpu-ns %lld\n",
                                     static_cast<long long>(cpu.tv_sec) * 1'000'000'000 +
                                         cpu.tv_nsec);
                         std::fflush(stdout);
                         QCoreApplication::exit(0);
                     });
    return QGuiApplication::exec();
}
