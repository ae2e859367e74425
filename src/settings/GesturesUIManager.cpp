/*
 * Keeps three checkboxes, the stored gesture settings and the home page's gesture handling in
 * step. A changed box fires valueChanged, its handler writes the one stored field, and apply()
 * passes the states on and saves. The other direction, from stored data to the boxes, runs
 * silently at construction and after each showing of the page.
 */
#include "GesturesUIManager.h"

#include "CommonVariables.h"

namespace settings {

GesturesUIManager::GesturesUIManager(Services services, QObject* parent)
    : QObject(parent)
    , m_services(services)
    , personalData(services.quotes.PersonalData)
{
    setObjectName(core::CommonVariables::SceneGestures);
    connect(&m_generatingTemplate, &CheckBox::valueChanged, this,
            &GesturesUIManager::ToggleGeneratingTemplate);
    connect(&m_visualizeQuote, &CheckBox::valueChanged, this,
            &GesturesUIManager::ToggleVisualizeQuote);
    connect(&m_copyQuote, &CheckBox::valueChanged, this, &GesturesUIManager::ToggleCopyQuote);
    connect(&m_services.page, &engine::Page::shownChanged, this, [this](bool shown) {
        if (shown)
            m_tasks.Start(InitiatePage());
    });
    showStoredGestures();
}

engine::Task GesturesUIManager::InitiatePage()
{
    // The stored values are read after the wait, so a change made to them earlier in the frame is
    // shown too.
    co_await m_services.clock.WaitEndOfFrame();
    showStoredGestures();
}

void GesturesUIManager::showStoredGestures()
{
    // The stored states are shown as they are, without being applied and stored again.
    m_generatingTemplate.SetIsOnWithoutNotify(personalData.Gestures.DoubleTap);
    m_visualizeQuote.SetIsOnWithoutNotify(personalData.Gestures.SlideTap);
    m_copyQuote.SetIsOnWithoutNotify(personalData.Gestures.LongTap);
}

void GesturesUIManager::ToggleGeneratingTemplate()
{
    // The handler reads the box, not the signal's argument, so calling it directly stores the
    // state shown.
    personalData.Gestures.DoubleTap = m_generatingTemplate.isOn();
    apply();
}

void GesturesUIManager::ToggleVisualizeQuote()
{
    personalData.Gestures.SlideTap = m_visualizeQuote.isOn();
    apply();
}

void GesturesUIManager::ToggleCopyQuote()
{
    personalData.Gestures.LongTap = m_copyQuote.isOn();
    apply();
}

void GesturesUIManager::apply()
{
    // The gestures manager takes all three states in one call, so the two unchanged ones go along.
    m_services.gesturesManager.ChangeGestureSettings(m_generatingTemplate.isOn(),
                                                     m_visualizeQuote.isOn(), m_copyQuote.isOn());
    // A failed save undoes nothing: the new setting stays in effect and in memory, and the user
    // sees a toast.
    if (!m_services.fileManager.SavePersonalData())
        m_services.toast.Show(core::CommonVariables::Storage_SaveFailed);
}

} // namespace settings
