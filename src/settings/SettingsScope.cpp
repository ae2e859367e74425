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
{
    // The switch shows what is stored each time the page opens; a change that could not be
    // stored is undone, and the user told.
    connect(&m_page, &engine::Page::shownChanged, this, [this, &quotes = s.quotes](bool shown) {
        if (shown)
            m_ownQuotesToggle.SetIsOnWithoutNotify(quotes.PersonalData.IncludeOwnQuotes);
    });
    m_ownQuotesToggle.SetIsOnWithoutNotify(s.quotes.PersonalData.IncludeOwnQuotes);
    connect(&m_ownQuotesToggle, &CheckBox::valueChanged, this,
            [this, &files = s.fileManager, &toast = s.toast](bool on) {
                if (files.SetIncludeOwnQuotes(on))
                    return;
                m_ownQuotesToggle.SetIsOnWithoutNotify(!on);
                toast.Show(core::CommonVariables::Storage_SaveFailed);
            });
}

} // namespace settings

TOVI_PAGE(Settings, settings::SettingsScope, Settings);
TOVI_PAGE(Gestures, settings::SettingsScope, Settings);
