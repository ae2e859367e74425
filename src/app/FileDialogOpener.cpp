/*
 * Stands between the layouts and a dialog's own open(), which runs only after canLoad has approved
 * Qt's fallback layout. The verdict is kept in m_loads and answers later requests without
 * compiling again; a refusal ends in a toast.
 */
#include "FileDialogOpener.h"

#include <QLoggingCategory>
#include <QQmlComponent>
#include <QQmlEngine>

namespace app {

namespace {
Q_LOGGING_CATEGORY(lcDialogs, "tovi.dialogs")

} // namespace

QUrl FileDialogOpener::QtFileDialog()
{
    return QUrl(
        QStringLiteral("qrc:/qt-project.org/imports/QtQuick/Dialogs/quickimpl/qml/FileDialog.qml"));
}

const QString FileDialogOpener::UnavailableText = QStringLiteral(
    "Fereastra de alegere a fișierelor nu se poate deschide: lipsesc componente ale sistemului.");

bool FileDialogOpener::Open(QObject* dialog)
{
    if (!dialog)
        return false;
    if (!canLoad(dialog)) {
        m_toast.Show(UnavailableText);
        return false;
    }
    return QMetaObject::invokeMethod(dialog, "open");
}

bool FileDialogOpener::canLoad(QObject* dialog)
{
    if (m_loads)
        return *m_loads;
    QQmlEngine* engine = qmlEngine(dialog);
    // A dialog without an engine is refused but leaves m_loads empty, so the next request can
    // still run the test.
    if (!engine)
        return false;
    const QQmlComponent component(engine, m_fallback);
    m_loads = component.status() == QQmlComponent::Ready;
    if (!*m_loads)
        qCWarning(lcDialogs).noquote()
            << "[!] Qt's own file dialog cannot load:" << component.errorString().trimmed();
    return *m_loads;
}

} // namespace app
