#pragma once

#include "platform/AudioFilePicker.h"

#include <QObject>
#include <QUrl>

namespace platform {

// The desktop's file dialog, drawn by the window (a native dialog where the desktop offers
// one): a pick request opens it with the name filters, and the layout reports back with
// Accept() or Cancel(). A second request while the dialog is open takes it over.
class DialogAudioFilePicker : public QObject, public AudioFilePicker {
    Q_OBJECT
    Q_PROPERTY(bool open READ open NOTIFY openChanged)
    Q_PROPERTY(QStringList nameFilters READ nameFilters NOTIFY openChanged)
    // Where the dialog opens: the user's music folder, or the home folder without one.
    Q_PROPERTY(QUrl startFolder READ startFolder CONSTANT)

public:
    using QObject::QObject;

    Permission PickFile(const QStringList& patterns,
                        std::function<void(const QString& path)> done) override;

    Q_INVOKABLE void Accept(const QUrl& file);
    Q_INVOKABLE void Cancel();

    bool open() const { return bool(m_done); }
    // Dialog filters: the preferred type first, then every type offered, then all files.
    QStringList nameFilters() const { return m_nameFilters; }
    static QUrl startFolder();

Q_SIGNALS:
    void openChanged();

private:
    void finish(const QString& path);

    QStringList m_nameFilters;
    std::function<void(const QString&)> m_done;
};

} // namespace platform
