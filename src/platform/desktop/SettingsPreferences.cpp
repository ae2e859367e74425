#include "SettingsPreferences.h"

#include <QDir>
#include <QFileInfo>
#include <QLoggingCategory>

Q_LOGGING_CATEGORY(lcPreferences, "tovi.preferences")

namespace platform {

bool SettingsPreferences::SetString(const QString& key, const QString& value)
{
    m_settings.setValue(key, value);
    m_settings.sync();
    // The value stays in memory for this run either way; only the store may have missed it.
    if (m_settings.status() == QSettings::NoError)
        return true;
    qCWarning(lcPreferences).noquote()
        << "[!] Could not write the preferences to" << m_settings.fileName();
    return false;
}

bool SettingsPreferences::TakeOverOlderFile(const QString& olderIniFile)
{
    if (!m_settings.allKeys().isEmpty() || !QFileInfo(olderIniFile).isFile() ||
        QFileInfo(olderIniFile) == QFileInfo(m_settings.fileName()))
        return false;
    const QSettings older(olderIniFile, QSettings::IniFormat);
    if (older.status() != QSettings::NoError)
        return false;
    const QStringList keys = older.allKeys();
    for (const QString& key : keys)
        m_settings.setValue(key, older.value(key));
    m_settings.sync();
    if (m_settings.status() != QSettings::NoError) {
        qCWarning(lcPreferences).noquote()
            << "[!] Could not take the preferences over from" << olderIniFile;
        return false;
    }
    QFile::remove(olderIniFile);
    // The folder is shared by every program without an organization: only an empty one goes.
    QDir().rmdir(QFileInfo(olderIniFile).absolutePath());
    qCDebug(lcPreferences).noquote() << "[#] Took the preferences over from" << olderIniFile;
    return !keys.isEmpty();
}

} // namespace platform
