/*
 * Builds the settings, gestures and credits controllers over one set of shared services, and keeps
 * two switches of its own. The tray switch is held only in memory and reported through a signal,
 * while the own quotes' switch is read from the shared quote state and changed through the file
 * manager. At the end, the page entries for Settings and Gestures are defined.
 */
#include "SettingsScope.h"

#include "startup/PageRegistry.h"

#include "CommonVariables.h"

namespace settings {

SettingsScope::SettingsScope(Services s, QObject* parent)
    : QObject(parent)
    , m_page(s.page)
    , m_gesturesPage(s.gesturesPage)
    , m_audio(s.audioManager)
    , m_fileDialog(dynamic_cast<QObject*>(&s.picker))
    , m_settings({.quotes = s.quotes,
                  .fileManager = s.fileManager,
                  .audioManager = s.audioManager,
                  .picker = s.picker,
                  .links = s.links,
                  .toast = s.toast,
                  .page = s.page,
                  .pages = s.pages,
                  .clock = s.clock,
                  .tracks = BuiltInMusic(),
                  .addresses = s.addresses})
    , m_gestures({.quotes = s.quotes,
                  .fileManager = s.fileManager,
                  .gesturesManager = s.gesturesManager,
                  .toast = s.toast,
                  .page = s.gesturesPage,
                  .clock = s.clock})
    , m_credits(s.links)
    , m_quotes(s.quotes)
    , m_files(s.fileManager)
    , m_toast(s.toast)
{
    // The own quotes' switch shows what is stored each time the page opens.
    connect(&m_page, &engine::Page::shownChanged, this, [this](bool shown) {
        // Only opening matters; hiding the page announces nothing.
        if (shown)
            Q_EMIT includeOwnQuotesChanged();
    });
}

void SettingsScope::ShowKeepInTray(bool on)
{
    if (on == m_keepInTray)
        return;
    m_keepInTray = on;
    Q_EMIT keepInTrayChanged();
}

// The user's path: it updates the state through ShowKeepInTray, then tells the owner. An owner
// that answers with ShowKeepInTray and the same value causes no loop.
void SettingsScope::ToggleKeepInTray(bool on)
{
    if (on == m_keepInTray)
        return;
    ShowKeepInTray(on);
    Q_EMIT keepInTrayToggled(on);
}

void SettingsScope::ToggleIncludeOwnQuotes(bool on)
{
    if (on == includeOwnQuotes())
        return;
    // The file manager keeps the stored state when it cannot be written.
    if (!m_files.SetIncludeOwnQuotes(on))
        m_toast.Show(core::CommonVariables::Storage_SaveFailed);
    // Sent after a failed save too, so that a switch already moved on screen reads the stored
    // value again.
    Q_EMIT includeOwnQuotesChanged();
}

} // namespace settings

// Both pages share one scope type, and Gestures lights the Settings tab.
TOVI_PAGE(Settings, settings::SettingsScope, Settings);
TOVI_PAGE(Gestures, settings::SettingsScope, Settings);
