#include "AppWindow.h"

#include "AppRoot.h"

#include <QQmlApplicationEngine>
#include <QQuickWindow>

namespace app {

QQuickWindow* LoadWindow(QQmlApplicationEngine& engine, AppRoot& root)
{
    engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
    engine.setInitialProperties({{QStringLiteral("app"), QVariant::fromValue(&root)}});
    engine.load(QUrl(QStringLiteral("qrc:/qt/qml/Tovi/Main.qml")));
    const QList<QObject*> objects = engine.rootObjects();
    return objects.isEmpty() ? nullptr : qobject_cast<QQuickWindow*>(objects.front());
}

} // namespace app
