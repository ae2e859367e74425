#pragma once

#include "platform/Preferences.h"

#include <QSettings>

namespace platform {

// Preferences in the desktop's settings store, or in an INI file when one is named.
class SettingsPreferences : public Preferences {
public:
    SettingsPreferences() = default;
    explicit SettingsPreferences(const QString& iniFile) : m_settings(iniFile, QSettings::IniFormat)
    {
    }

    bool Has(const QString& key) const override { return m_settings.contains(key); }
    QString GetString(const QString& key) const override
    {
        return m_settings.value(key).toString();
    }
    bool SetString(const QString& key, const QString& value) override;

    // Takes the preferences over from an INI file an earlier version kept elsewhere, once:
    // only while this store is still empty, and the old file goes once they are safely
    // stored here. Returns whether anything was taken over.
    bool TakeOverOlderFile(const QString& olderIniFile);

    QString FileName() const { return m_settings.fileName(); }

private:
    QSettings m_settings;
};

} // namespace platform
