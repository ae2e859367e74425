#pragma once

#include "Result.h"

#include <QString>

namespace platform {

// The app's private data folder, created when missing: `override` when one is named (for
// portable use and tests), otherwise the platform's place for the app's data. An error,
// saying why, when it is not a folder or cannot be made one: the app must not run on
// without its files.
core::Result<QString> DataFolder(const QString& override = {});

// Where that folder is, without looking at it or making it.
QString DataFolderPath(const QString& override = {});

} // namespace platform
