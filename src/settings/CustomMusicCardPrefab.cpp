/*
 * Guards the removal of the user's music file with a fading dialog. OpenRemoveButton() starts the
 * fade-in, confirming or cancelling starts the fade-out, and m_isSwitching blocks all three until
 * the running fade ends. Confirming changes the stored music at once, but the entry itself is
 * hidden only when the fade-out completes, through m_confirmedRemove.
 */
#include "CustomMusicCardPrefab.h"

namespace settings {

CustomMusicCardPrefab::CustomMusicCardPrefab(MusicCardPrefab& card, Services services,
                                             QObject* parent)
    : QObject(parent)
    , m_card(card)
    , m_services(std::move(services))
{
}

void CustomMusicCardPrefab::SetupMusic(const QString& title, const QString& author)
{
    // An empty text keeps what the entry shows: the settings page passes an empty author, so just
    // the title changes.
    if (!title.isEmpty())
        m_card.SetTitle(title);
    if (!author.isEmpty())
        m_card.SetAuthor(author);
}

void CustomMusicCardPrefab::OpenRemoveButton()
{
    if (m_isSwitching)
        return;
    m_confirmedRemove = false;
    m_modalShown = true;
    m_modalOpacity = 0.0;
    Q_EMIT modalChanged();
    AnimateConfirmationModal(0, 100, OpenSeconds);
}

void CustomMusicCardPrefab::ConfirmRemoveMusic()
{
    if (m_isSwitching || !m_modalShown)
        return;
    setCardOffset(0.0);
    core::Music& music = m_services.music;
    music.CustomMusicLocation.clear();
    m_services.savePersonalData();
    // The path is already cleared and saved here; the page's own selection then marks track 1,
    // plays it and stores its index.
    if (m_card.isPlaying()) {
        m_services.playMusic(1);
    } else if (music.MusicIndex <= 0) {
        // The file was already out of reach and track 1 plays in its place: only the
        // selection still names the file.
        music.MusicIndex = 1;
        m_services.savePersonalData();
    }
    // Both fades end in the same completion callback; this flag tells it to take the dialog down.
    m_isClosing = true;
    m_confirmedRemove = true;
    AnimateConfirmationModal(100, 0, CloseSeconds);
}

void CustomMusicCardPrefab::CancelRemoveMusic()
{
    if (m_isSwitching || !m_modalShown)
        return;
    m_isClosing = true;
    AnimateConfirmationModal(100, 0, CloseSeconds);
}

void CustomMusicCardPrefab::AnimateConfirmationModal(int initialValue, int finalValue,
                                                     double animationTime)
{
    m_isSwitching = true;
    m_services.clock.Tweens()
        .Value(this, initialValue, finalValue, animationTime)
        .SetEase(u"easeOutCubic")
        .OnUpdate([this](int v) { tweenOnUpdateCallBack(v); })
        .OnComplete([this] { tweenOnCompleteCallBack(); });
}

void CustomMusicCardPrefab::tweenOnUpdateCallBack(int newValue)
{
    if (!m_isSwitching)
        return;
    // The tween counts whole percents: 45 becomes an opacity of 0.45.
    m_modalOpacity = newValue / 100.0;
    Q_EMIT modalChanged();
}

void CustomMusicCardPrefab::tweenOnCompleteCallBack()
{
    m_isSwitching = false;
    if (m_isClosing) {
        m_modalShown = false;
        m_isClosing = false;
        Q_EMIT modalChanged();
    }
    // A cancelled dialog gets here with the flag false, so the entry stays in the row.
    if (m_confirmedRemove) {
        m_confirmedRemove = false;
        m_card.SetShown(false);
    }
}

void CustomMusicCardPrefab::setCardOffset(double offset)
{
    if (offset == m_cardOffset)
        return;
    m_cardOffset = offset;
    Q_EMIT cardOffsetChanged();
}

} // namespace settings
