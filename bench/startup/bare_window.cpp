// bare_window: the cheapest Qt Quick window there is, of the app's size and style. It prints
// the CLOCK_MONOTONIC time of its first presented frame and quits, so bench_startup can set
// the app's start-up against what any Qt Quick window costs on the same machine.
//
//   first-frame-ns <ns>

#include <QGuiApplication>
#include <QQmlApplicationEngine>
#include <QQuickStyle>
#include <QQuickWindow>

#include <cstdio>
#include <ctime>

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
    QGuiApplication application(argc, argv);
    // The app picks this style before its first QML is loaded; so does the reference.
    QQuickStyle::setStyle(u"Basic"_s);

    QQmlApplicationEngine engine;
    engine.loadData(windowQml.toByteArray(), QUrl(u"bare_window.qml"_s));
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
    QObject::connect(window, &QQuickWindow::frameSwapped, window, [&reported] {
        if (reported)
            return;
        reported = true;
        std::printf("first-frame-ns %lld\n", static_cast<long long>(monotonicNanoseconds()));
        std::fflush(stdout);
        QCoreApplication::exit(0);
    });
    return QGuiApplication::exec();
}
