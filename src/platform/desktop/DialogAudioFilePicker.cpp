#include "DialogAudioFilePicker.h"

#include <QFileInfo>
#include <QStandardPaths>

namespace platform {

AudioFilePicker::Permission
DialogAudioFilePicker::PickFile(const QStringList& patterns,
                                std::function<void(const QString&)> done)
{
    // The earlier request is answered as cancelled before its callback is replaced.
    if (m_done)
        finish({});
    m_nameFilters.clear();
    if (!patterns.isEmpty()) {
        // "*.mp3" first gives "Fișiere MP3 (*.mp3)"; with "*.ogg" added, the next filter covers
        // "*.mp3 *.ogg".
        m_nameFilters.append(
            QStringLiteral("Fișiere %1 (%2)")
                .arg(patterns.front().section(u'.', -1).toUpper(), patterns.front()));
        if (patterns.size() > 1)
            m_nameFilters.append(QStringLiteral("Fișiere audio (%1)").arg(patterns.join(u' ')));
    }
    m_nameFilters.append(QStringLiteral("Toate fișierele (*)"));
    m_done = std::move(done);
    Q_EMIT openChanged();
    // Files the user picks in the dialog are readable: nothing to ask on the desktop.
    return Permission::Granted;
}

QUrl DialogAudioFilePicker::startFolder()
{
    // Not every home has a music folder; Qt's own dialog would open wherever the app was
    // started from instead.
    const QString music = QStandardPaths::writableLocation(QStandardPaths::MusicLocation);
    return QUrl::fromLocalFile(
        QFileInfo(music).isDir() ? music
                                 : QStandardPaths::writableLocation(QStandardPaths::HomeLocation));
}

void DialogAudioFilePicker::Accept(const QUrl& file)
{
    finish(file.isLocalFile() ? file.toLocalFile() : QString());
}

void DialogAudioFilePicker::Cancel()
{
    finish({});
}

void DialogAudioFilePicker::finish(const QString& path)
{
    // Cleared before the signal, so listeners see the dialog closed and the callback may request
    // another pick.
    auto done = std::exchange(m_done, {});
    Q_EMIT openChanged();
    if (done)
        done(path);
}

} // namespace platform
