/*
 * Runs a cross-faded slide show. A step first moves the pair of indexes, slide left and slide
 * entered, then updates buttons, slides and dots, and emits progressChanged last so that its
 * listeners find the finished state. The fade's callbacks read the same pair at each update, so it
 * may change only together with a restart of the fade, which each step does.
 */
#include "OnBoardingUIManager.h"

#include "CommonVariables.h"
#include "platform/QtColor.h"

namespace startup {

using platform::ToQColor;

OnBoardingUIManager::OnBoardingUIManager(engine::FrameClock& clock, SceneLoader& sceneLoader,
                                         QObject* parent)
    : QObject(parent)
    , m_clock(clock)
    , m_sceneLoader(sceneLoader)
{
    // The first slide's look is where the show starts: shown in full, its dot current.
    for (int i = 0; i < SlideCount; ++i) {
        auto* slide = new OnBoardingSlide(this);
        slide->Set(i == 0, i == 0 ? 1.0 : 0.0);
        m_slides.append(slide);
        auto* dot = new OnBoardingDot(this);
        dot->Set(ToQColor(i == 0 ? core::CommonVariables::WhiteColor
                                 : core::CommonVariables::InactiveColorBtn),
                 i == 0 ? CurrentDotSize : OtherDotSize);
        m_dots.append(dot);
    }
}

void OnBoardingUIManager::NextInScene()
{
    // A forward step is dropped while a fade runs; the bound keeps the increment below from
    // indexing past the last slide.
    if (m_isSwitching || m_progress >= LastProgress)
        return;
    m_previousProgress = m_progress;
    ++m_progress;
    ChangeNextButton();
    ChangeSliderContents();
    ChangeSliderDots();
    Q_EMIT progressChanged();
}

void OnBoardingUIManager::BackInScene()
{
    // Not blocked by a running fade: the next fade starts at once.
    if (m_progress <= 0)
        return;
    m_previousProgress = m_progress;
    --m_progress;
    ChangeNextButton();
    ChangeSliderContents();
    ChangeSliderDots();
    Q_EMIT progressChanged();
}

void OnBoardingUIManager::NextAnotherScene()
{
    m_sceneLoader.LoadNextLevel(core::CommonVariables::ScenesApplication);
}

void OnBoardingUIManager::ChangeNextButton()
{
    // On the last slide 2 + 1 equals the list's size of 3. Exactly one of the two buttons is shown
    // at a time.
    const bool last = m_progress + 1 == m_slides.size();
    m_lastNextButtonShown = last;
    m_nextButtonShown = !last;
}

void OnBoardingUIManager::ChangeSliderContents()
{
    OnBoardingSlide* slide = m_slides[m_progress];
    // Only visibility changes here, and it must: the fade's updates pass shown() on as they find
    // it, so a slide still hidden would stay hidden throughout.
    slide->Set(true, slide->opacity());
    AnimateSliderContent();
}

void OnBoardingUIManager::AnimateSliderContent()
{
    // A back step during a fade takes over from it: the fade it cuts short must neither end
    // the new one early nor leave its slide on screen.
    m_clock.Tweens().StopAll(this);
    for (int i = 0; i < m_slides.size(); ++i) {
        // Two quick back steps from slide 2 leave the pair 1 and 0, so slide 2, caught halfway
        // through fading out, is hidden here.
        if (i != m_progress && i != m_previousProgress)
            m_slides[i]->Set(false, 0.0);
    }
    m_isSwitching = true;
    m_clock.Tweens()
        .Value(this, 0, 100, FadeSeconds)
        .SetEase(u"easeOutCubic")
        .OnUpdate([this](int v) { animateSliderUpdateCallBack(v); })
        .OnComplete([this] { animateSliderCompleteCallBack(); });
}

void OnBoardingUIManager::animateSliderUpdateCallBack(int newValue)
{
    OnBoardingSlide* leaving = m_slides[m_previousProgress];
    OnBoardingSlide* coming = m_slides[m_progress];
    // The two opacities sum to 1: a value of 25 gives the leaving slide 0.75 and the coming one
    // 0.25.
    leaving->Set(leaving->shown(), 1.0 - newValue / 100.0);
    coming->Set(coming->shown(), newValue / 100.0);
}

void OnBoardingUIManager::animateSliderCompleteCallBack()
{
    m_isSwitching = false;
    OnBoardingSlide* leaving = m_slides[m_previousProgress];
    leaving->Set(false, leaving->opacity());
}

void OnBoardingUIManager::ChangeSliderDots()
{
    // The indexes differ by exactly one after a step, so no dot gets both looks, and the third
    // already has the inactive one.
    m_dots[m_progress]->Set(ToQColor(core::CommonVariables::WhiteColor), CurrentDotSize);
    m_dots[m_previousProgress]->Set(ToQColor(core::CommonVariables::InactiveColorBtn),
                                    OtherDotSize);
}

} // namespace startup
