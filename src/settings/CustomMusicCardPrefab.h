#pragma once

#include "MusicCardPrefab.h"
#include "engine/FadingOverlay.h"
#include "engine/FrameClock.h"
#include "records/Music.h"

#include <QObject>

#include <functional>

namespace settings {

// The entry of the user's own file in the music row, with the dialog that confirms its
// removal. The dialog fades open in 0.5 s and closed in 0.3 s; taps during a fade are
// ignored.
class CustomMusicCardPrefab : public QObject {
    Q_OBJECT
    Q_PROPERTY(settings::MusicCardPrefab* musicCard READ musicCard CONSTANT)
    // Where the layout has moved the entry's body (to uncover its remove control).
    Q_PROPERTY(double cardOffset READ cardOffset WRITE setCardOffset NOTIFY cardOffsetChanged)
    // The confirmation dialog.
    Q_PROPERTY(engine::FadingOverlay* modal READ modal CONSTANT)

public:
    static constexpr double OpenSeconds = 0.5;
    static constexpr double CloseSeconds = 0.3;

    struct Services {
        core::Music& music;
        std::function<void()> savePersonalData;
        // The settings page's own selection of a music entry.
        std::function<void(int id)> playMusic;
        engine::FrameClock& clock;
    };

    CustomMusicCardPrefab(MusicCardPrefab& card, Services services, QObject* parent = nullptr);

    void SetupMusic(const QString& title, const QString& author);
    Q_INVOKABLE void OpenRemoveButton();
    Q_INVOKABLE void ConfirmRemoveMusic();
    Q_INVOKABLE void CancelRemoveMusic();

    MusicCardPrefab* musicCard() const { return &m_card; }
    double cardOffset() const { return m_cardOffset; }
    void setCardOffset(double offset);
    engine::FadingOverlay* modal() { return &m_modal; }
    bool modalShown() const { return m_modal.shown(); }
    double modalOpacity() const { return m_modal.opacity(); }
    bool isSwitching() const { return m_modal.fading(); }

Q_SIGNALS:
    void cardOffsetChanged();

private:
    MusicCardPrefab& m_card;
    Services m_services;
    double m_cardOffset = 0.0;
    engine::FadingOverlay m_modal;
};

} // namespace settings
