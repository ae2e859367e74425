/*
 * Splits one bundle of services among the three settings controllers, adding the built-in track
 * list; the cast yields null for a picker that is no QObject.
 */
#include "SettingsScope.h"

namespace settings {

SettingsScope::SettingsScope(Services s, QObject* parent)
    : QObject(parent)
    , m_page(s.page)
    , m_gesturesPage(s.gesturesPage)
    , m_audio(s.audioManager)
    , m_fileDialog(dynamic_cast<QObject*>(&s.picker))
    , m_settings({s.quotes, s.fileManager, s.audioManager, s.picker, s.links, s.toast, s.page,
                  s.pages, s.clock, BuiltInMusic(), s.addresses})
    , m_gestures({s.quotes, s.fileManager, s.gesturesManager, s.toast, s.gesturesPage, s.clock})
    , m_credits(s.links)
{
}

} // namespace settings
