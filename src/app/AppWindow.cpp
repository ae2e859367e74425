#include "AppWindow.h"

#include "AppRoot.h"
#include "Appearance.h"
#include "StartupWatch.h"

#include <QFutureWatcher>
#include <QQmlApplicationEngine>
#include <QQuickWindow>

namespace app {

QQuickWindow* LoadWindow(QQmlApplicationEngine& engine, AppRoot& root)
{
    engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
    engine.setInitialProperties({{QStringLiteral("app"), QVariant::fromValue(&root)}});
    engine.load(QUrl(QStringLiteral("qrc:/qt/qml/Tovi/Main.qml")));
    const QList<QObject*> objects = engine.rootObjects();
    auto* window = objects.isEmpty() ? nullptr : qobject_cast<QQuickWindow*>(objects.front());
    if (!window)
        return nullptr;
    // The first frame shows only the backgrounds, which need no font: finding and laying out
    // the type would make it wait. The bundled faces are added meanwhile, and the root hears
    // that the window is shown once both are done, without this thread waiting for either.
    // Swapped on the render thread where there is one; the connection brings it here.
    BeginAddingBundledFonts();
    QObject::connect(
        window, &QQuickWindow::frameSwapped, &root,
        [&root] {
            auto* fonts = new QFutureWatcher<void>(&root);
            QObject::connect(fonts, &QFutureWatcher<void>::finished, &root, [&root, fonts] {
                fonts->deleteLater();
                root.SetWindowShown();
            });
            fonts->setFuture(BundledFontsAdded());
        },
        static_cast<Qt::ConnectionType>(Qt::QueuedConnection | Qt::SingleShotConnection));
    // Queued where the frame is swapped on the render thread.
    QObject::connect(window, &QQuickWindow::frameSwapped, root.sceneLoader(),
                     &startup::SceneLoader::FramePresented);
    // The root is started once the window has shown a frame and the stored files are read:
    // what the start does not need waits for that.
    auto* watch = new StartupWatch(root, *window);
    if (StartupWatch::ReportRequested())
        QObject::connect(watch, &StartupWatch::ready, watch, &StartupWatch::ReportAndQuit);
    QObject::connect(watch, &StartupWatch::ready, &root, &AppRoot::SetStarted);
    return window;
}

} // namespace app
