#include "DataFolder.h"

#include <QDir>
#include <QStandardPaths>

namespace platform {

QString DataFolder(const QString& override)
{
    const QString folder = override.isEmpty()
                               ? QStandardPaths::writableLocation(QStandardPaths::AppDataLocation)
                               : QDir(override).absolutePath();
    QDir().mkpath(folder);
    return folder;
}

} // namespace platform
