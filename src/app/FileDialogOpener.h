#pragma once

#include "platform/Toast.h"

#include <QObject>
#include <QUrl>

#include <optional>

namespace app {

// Opens the layouts' file dialogs (QtQuick.Dialogs). Where the desktop offers no native file
// dialog, Qt draws its own from QML; when that cannot load (a QML module it imports is not
// installed), Qt 6.4 goes on with a dialog that has no implementation and crashes on it.
// The first request therefore compiles Qt's own dialog once: when it cannot load, the user
// is told so and the dialog is not opened.
class FileDialogOpener : public QObject {
    Q_OBJECT

public:
    static const QString UnavailableText;
    // Qt's own file dialog, as QtQuick.Dialogs loads it when there is no native one (the app
    // uses the Basic style, which has no variant of its own).
    static QUrl QtFileDialog();

    explicit FileDialogOpener(platform::Toast& toast, QUrl fallback = QtFileDialog(),
                              QObject* parent = nullptr)
        : QObject(parent)
        , m_toast(toast)
        , m_fallback(std::move(fallback))
    {
    }

    // Opens `dialog` (a FileDialog of the layouts); false when it could not be opened.
    Q_INVOKABLE bool Open(QObject* dialog);

private:
    bool canLoad(QObject* dialog);

    platform::Toast& m_toast;
    QUrl m_fallback;
    std::optional<bool> m_loads;
};

} // namespace app
