/*
 * Runs the picture page: choosing a template, saving it as a picture and closing the page. A save
 * is a chain of tweens, each started by the one before: the overlay fades in, the progress runs to
 * a random stop, the picture is requested, the progress fills up and the overlay fades out. The
 * gallery's answer comes separately through saveFinished and may arrive after the chain has ended.
 * A count of answers due and two flags match it to the right overlay.
 */
#include "HomeTemplatesManager.h"

#include "CommonVariables.h"

namespace home {

using core::CommonVariables;

HomeTemplatesManager::HomeTemplatesManager(Services services, QObject* parent)
    : QObject(parent)
    , m_globalManager(services.globalManager)
    , m_screenshotHandler(services.screenshotHandler)
    , m_page(services.page)
    , m_toast(services.toast)
    , m_clock(services.clock)
    , m_random(services.random)
{
    // Index i holds the template at position i + 1; selection and capture count from 1.
    for (int i = 0; i < TemplatePrefab::Count; ++i) {
        m_thumbnails.append(new TemplatePrefab(i, services.quotes, this));
        m_previews.append(new TemplatePrefab(i, services.quotes, this));
    }
    m_previews.front()->SetShown(true);
    connect(&m_page, &engine::Page::shownChanged, this, [this](bool shown) {
        if (shown)
            pageShown();
    });
    connect(&m_screenshotHandler, &ScreenshotHandler::saved, this,
            &HomeTemplatesManager::saveFinished);
}

void HomeTemplatesManager::pageShown()
{
    Q_EMIT scrollRowToStart();
    // This returns early when position 1 is already selected, so the first preview is refreshed
    // separately below.
    SelectTemplate(1);
    for (TemplatePrefab* thumbnail : std::as_const(m_thumbnails))
        thumbnail->RefreshContent();
    m_previews.front()->RefreshContent();
}

void HomeTemplatesManager::SelectTemplate(int position)
{
    // The marker moves by a relative distance, so a second selection during the move is refused.
    // Going from 2 to 5 gives 3 steps in direction 1; from 5 to 2, 3 steps in direction -1.
    if (m_selectionInProgress || position < 1 || position > m_totalTemplates ||
        position == m_currentTemplatePosition)
        return;
    m_direction = position > m_currentTemplatePosition ? 1 : -1;
    const int steps = std::abs(m_currentTemplatePosition - position);
    m_selectionInProgress = true;
    for (int i = 0; i < m_previews.size(); ++i) {
        m_previews[i]->SetShown(i + 1 == position);
        if (i + 1 == position)
            m_previews[i]->RefreshContent();
    }
    m_clock.Tweens()
        .MoveBy(this, "markerOffset", steps * SlotWidth * m_direction, MarkerSeconds)
        .SetEase(u"easeInOutExpo")
        .OnComplete([this] { SelectTemplateDone(); });
    m_currentTemplatePosition = position;
    Q_EMIT selectionChanged();
}

void HomeTemplatesManager::SelectTemplateDone()
{
    m_selectionInProgress = false;
}

void HomeTemplatesManager::setMarkerOffset(double offset)
{
    m_markerOffset = offset;
    Q_EMIT selectionChanged();
}

void HomeTemplatesManager::setSaving(bool shown, double opacity, double progress)
{
    m_savingShown = shown;
    m_savingOpacity = opacity;
    m_progress = progress;
    Q_EMIT savingChanged();
}

void HomeTemplatesManager::StartSave()
{
    if (m_isSaving)
        return;
    m_savingPageText = CommonVariables::Template_Saving;
    // Set before the fade starts, because savingUpdateCallBack ignores its values while no save is
    // running.
    m_isSaving = true;
    setSaving(true, 0.0, 0.0);
    m_clock.Tweens()
        .Value(this, 0, 100, 0.5)
        .SetEase(u"easeOutCubic")
        .OnUpdate([this](int v) { savingUpdateCallBack(v); })
        .OnComplete([this] { savingStartCompleteCallBack(); });
}

void HomeTemplatesManager::savingUpdateCallBack(int newValue)
{
    if (m_isSaving)
        setSaving(m_savingShown, newValue / 100.0, m_progress);
}

void HomeTemplatesManager::savingStartCompleteCallBack()
{
    setSaving(m_savingShown, m_savingOpacity, 0.0);
    // The slider counts in tenths of a percent, so that whole-number tween steps still look
    // smooth: a draw of 55 stops at 550, shown as 55.0.
    const int firstStop = 10 * m_random.Range(40, 70);
    m_clock.Tweens()
        .Value(this, 0, firstStop, 1.5)
        .SetDelay(0.2)
        .SetEase(u"easeOutQuad")
        .OnUpdate([this](int v) { screenshotSliderUpdateCallBack(v); })
        .OnComplete([this] { sliderFirstPhaseCompleteCallBack(); });
}

void HomeTemplatesManager::screenshotSliderUpdateCallBack(int newValue)
{
    setSaving(m_savingShown, m_savingOpacity, newValue / 10.0);
}

void HomeTemplatesManager::sliderFirstPhaseCompleteCallBack()
{
    // The overlay says the picture is saved once the gallery says so (saveFinished).
    ++m_answersDue;
    // Count and flag are set before the request, so even an immediate answer finds them ready. The
    // progress then runs on to 100 without waiting for it; the overlay is gone about 1.6 s after
    // the request.
    m_awaitingAnswer = true;
    m_globalManager.TakeScreenshot(m_currentTemplatePosition);
    m_clock.Tweens()
        .Value(this, m_progress * 10.0, 1000, 1.0)
        .SetEase(u"easeOutQuint")
        .OnUpdate([this](int v) { screenshotSliderUpdateCallBack(v); })
        .OnComplete([this] { sliderLastPhaseCompleteCallBack(); });
}

void HomeTemplatesManager::sliderLastPhaseCompleteCallBack()
{
    m_clock.Tweens()
        .Value(this, 100, 0, 0.5)
        .SetDelay(0.1)
        .SetEase(u"easeOutCubic")
        .OnUpdate([this](int v) { savingUpdateCallBack(v); })
        .OnComplete([this] { savingCompleteCallBack(); });
}

void HomeTemplatesManager::savingCompleteCallBack()
{
    // From here on a failure shows its toast directly. Failures held back during the overlay share
    // one toast, and the exchange resets their count.
    m_isSaving = false;
    m_awaitingAnswer = false; // a later answer has no overlay to tell
    setSaving(false, m_savingOpacity, 0.0);
    if (std::exchange(m_untoldFailures, 0) > 0)
        m_toast.Show(ScreenshotHandler::SaveFailedText);
}

void HomeTemplatesManager::saveFinished(bool ok)
{
    // Answers come in the order of the pictures: the last one due is this save's.
    m_answersDue = std::max(0, m_answersDue - 1);
    // If save A is unanswered when save B makes its request, 2 are due. A's answer leaves 1 and
    // doesn't touch B's text; B's brings it to 0 and may switch the text to saved.
    if (m_awaitingAnswer && m_answersDue == 0) {
        m_awaitingAnswer = false;
        if (ok && m_isSaving) {
            m_savingPageText = CommonVariables::Template_Saved;
            Q_EMIT savingChanged();
        }
    }
    if (ok)
        return;
    // After the overlay is gone the toast comes at once; during an overlay (this save's or
    // the next one's), at its end.
    if (m_isSaving)
        ++m_untoldFailures;
    else
        m_toast.Show(ScreenshotHandler::SaveFailedText);
}

void HomeTemplatesManager::ClosePage()
{
    if (m_isSwitchingPage)
        return;
    m_isSwitchingPage = true;
    // The page hides itself at the end of its fade.
    m_page.Fade(m_clock, this, 100, 0, 0.5, {}, [this] { pageOnCompleteCallBack(); });
}

void HomeTemplatesManager::pageOnCompleteCallBack()
{
    m_isSwitchingPage = false;
}

bool HomeTemplatesManager::CloseOnBack()
{
    if (!m_page.shown())
        return false;
    // During a save the page stays open, but the press still counts as handled, so the caller
    // doesn't act on it as well.
    if (!m_isSaving)
        ClosePage();
    return true;
}

void HomeTemplatesManager::ClosePageIfActiveInHierarchy()
{
    // Hides the page at once, without the fade ClosePage uses.
    if (m_page.shown())
        m_page.SetShown(false);
}

} // namespace home
