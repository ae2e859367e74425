/*
 * Puts the title and author of the user's file on its card and carries out its removal. Confirming
 * clears the stored path, leaves track 1 selected if the file was the selection, and hides the
 * card through the dialog's close. The card and the stored music are held by reference and must
 * outlive this object.
 */
#include "CustomMusicCardPrefab.h"

namespace settings {

CustomMusicCardPrefab::CustomMusicCardPrefab(MusicCardPrefab& card, Services services,
                                             QObject* parent)
    : QObject(parent)
    , m_card(card)
    , m_services(std::move(services))
    , m_modal(m_services.clock, OpenSeconds, CloseSeconds)
{
}

void CustomMusicCardPrefab::SetupMusic(const QString& title, const QString& author)
{
    // An empty title or author leaves the card's present text in place.
    if (!title.isEmpty())
        m_card.SetTitle(title);
    if (!author.isEmpty())
        m_card.SetAuthor(author);
}

void CustomMusicCardPrefab::OpenRemoveButton()
{
    m_modal.Open();
}

void CustomMusicCardPrefab::ConfirmRemoveMusic()
{
    // A second tap during the closing fade, or a call with no dialog open, must not run the
    // removal.
    if (m_modal.fading() || !m_modal.shown())
        return;
    setCardOffset(0.0);
    core::Music& music = m_services.music;
    music.CustomMusicLocation.clear();
    m_services.savePersonalData();
    // With the card not playing, a MusicIndex of 2 stays 2, while 0 becomes 1 and is saved again.
    if (m_card.isPlaying()) {
        m_services.playMusic(1);
    } else if (music.MusicIndex <= 0) {
        // The file was already out of reach and track 1 plays in its place: only the
        // selection still names the file.
        music.MusicIndex = 1;
        m_services.savePersonalData();
    }
    m_modal.Close([this] { m_card.SetShown(false); });
}

void CustomMusicCardPrefab::CancelRemoveMusic()
{
    m_modal.Close();
}

void CustomMusicCardPrefab::setCardOffset(double offset)
{
    if (offset == m_cardOffset)
        return;
    m_cardOffset = offset;
    Q_EMIT cardOffsetChanged();
}

} // namespace settings
