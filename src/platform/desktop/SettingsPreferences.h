#pragma once

#include "platform/Preferences.h"

#include <QSettings>

namespace platform {

// Preferences in the desktop's settings store, or in an INI file when one is named.
class SettingsPreferences : public Preferences {
public:
    SettingsPreferences() = default;
    explicit SettingsPreferences(const QString& iniFile) : m_settings(iniFile, QSettings::IniFormat) {}

    bool Has(const QString& key) const override { return m_settings.contains(key); }
    QString GetString(const QString& key) const override { return m_settings.value(key).toString(); }
    void SetString(const QString& key, const QString& value) override
    {
        m_settings.setValue(key, value);
        m_settings.sync();
    }

private:
    QSettings m_settings;
};

} // namespace platform
