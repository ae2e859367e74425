#include "SettingsScope.h"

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
}

} // namespace settings
