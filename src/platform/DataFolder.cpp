#include "DataFolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

#include <cerrno>
#include <sys/stat.h>

namespace platform {

namespace {

QString defaultFolder()
{
#ifdef Q_OS_ANDROID
    return QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
#else
    // Not AppDataLocation, which moves under the organization's name once the app has one:
    // the files stay where every earlier version kept them.
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) +
           QStringLiteral("/tovi");
#endif
}

} // namespace

QString DataFolderPath(const QString& override)
{
    return override.isEmpty() ? defaultFolder() : QDir(override).absolutePath();
}

core::Result<QString> DataFolder(const QString& override)
{
    const QString folder = DataFolderPath(override);
    const QFileInfo info(folder);
    if (info.exists() && !info.isDir())
        return core::Error{-1, folder + QStringLiteral(" is not a folder")};
    // mkpath only says whether it worked; making the last part again gives the reason.
    if (!info.exists() && !QDir().mkpath(folder) &&
        ::mkdir(QFile::encodeName(folder).constData(), 0700) != 0 && errno != EEXIST)
        return core::Error{-1, folder + QStringLiteral(" cannot be created: ") +
                                   qt_error_string(errno)};
    if (!QFileInfo(folder).isDir())
        return core::Error{-1, folder + QStringLiteral(" cannot be created")};
    return folder;
}

} // namespace platform
