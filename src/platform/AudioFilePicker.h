#pragma once

#include <QString>
#include <QStringList>

#include <functional>

namespace platform {

// The device's own dialog for choosing an audio file.
class AudioFilePicker {
public:
    enum class Permission { Denied, Granted, ShouldAsk };

    virtual ~AudioFilePicker() = default;

    // Opens the dialog offering files with these name patterns ("*.mp3"), the first
    // pattern being the preferred type. `done` gets the chosen file's path, or an empty
    // text when the user cancelled. Returns at once with the permission to read files.
    virtual Permission PickFile(const QStringList& patterns,
                                std::function<void(const QString& path)> done) = 0;

    static QString PermissionName(Permission permission)
    {
        switch (permission) {
        case Permission::Denied:
            return QStringLiteral("Denied");
        case Permission::Granted:
            return QStringLiteral("Granted");
        case Permission::ShouldAsk:
            return QStringLiteral("ShouldAsk");
        }
        return {};
    }
};

} // namespace platform
