#pragma once

#include <QString>

namespace platform {

// The app's private data folder: the platform's app data location unless `override` names
// another folder (for portable use and tests). Created when missing.
QString DataFolder(const QString& override = {});

} // namespace platform
