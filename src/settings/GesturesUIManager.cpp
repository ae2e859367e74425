/*
 * Carries three gesture switches between the page and the stored settings, which hold the only
 * copy of their state. Each toggle writes its own flag and calls apply(), which notifies the page,
 * passes the flags to the home page's gestures and saves them. Showing the page only announces the
 * stored values again.
 */
#include "GesturesUIManager.h"

#include "CommonVariables.h"

namespace settings {

// personalData refers to the record inside quotes, so a toggle changes the shared settings
// directly.
GesturesUIManager::GesturesUIManager(Services services, QObject* parent)
    : QObject(parent)
    , m_services(services)
    , personalData(services.quotes.PersonalData)
{
    setObjectName(core::CommonVariables::SceneGestures);
    connect(&m_services.page, &engine::Page::shownChanged, this, [this](bool shown) {
        if (shown)
            m_tasks.Start(InitiatePage());
    });
}

engine::Task GesturesUIManager::InitiatePage()
{
    co_await m_services.clock.WaitEndOfFrame();
    // The stored states are shown as they are, without being applied and stored again.
    Q_EMIT switchesChanged();
}

void GesturesUIManager::ToggleGeneratingTemplate(bool on)
{
    // A control that reports back the value it was just given stops here, without another save.
    if (on == personalData.Gestures.DoubleTap)
        return;
    personalData.Gestures.DoubleTap = on;
    apply();
}

void GesturesUIManager::ToggleVisualizeQuote(bool on)
{
    if (on == personalData.Gestures.SlideTap)
        return;
    personalData.Gestures.SlideTap = on;
    apply();
}

void GesturesUIManager::ToggleCopyQuote(bool on)
{
    if (on == personalData.Gestures.LongTap)
        return;
    personalData.Gestures.LongTap = on;
    apply();
}

void GesturesUIManager::apply()
{
    Q_EMIT switchesChanged();
    m_services.gesturesManager.ChangeGestureSettings(personalData.Gestures.DoubleTap,
                                                     personalData.Gestures.SlideTap,
                                                     personalData.Gestures.LongTap);
    // A failed save undoes nothing: the new setting stays in force in memory, and the toast tells
    // the user.
    if (!m_services.fileManager.SavePersonalData())
        m_services.toast.Show(core::CommonVariables::Storage_SaveFailed);
}

} // namespace settings
