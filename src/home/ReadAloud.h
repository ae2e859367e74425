#pragma once

#include "GlobalManager.h"
#include "engine/FrameClock.h"
#include "engine/Task.h"
#include "platform/MusicDuck.h"
#include "platform/Speech.h"

#include <QObject>
#include <QStringList>

namespace home {

// Reads the home page's quote aloud: its lines one after another with a short pause between
// them, then its author after a longer one. The music is ducked to half while it speaks.
// Without a Romanian voice it is unavailable, and its control is not shown.
class ReadAloud : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool available READ available NOTIFY availableChanged)
    Q_PROPERTY(bool speaking READ speaking NOTIFY speakingChanged)

public:
    static constexpr double LinePause = 0.35;
    static constexpr double AuthorPause = 0.8;
    static constexpr double DuckGain = 0.5;

    struct Services {
        GlobalManager& globalManager;
        platform::Speech& speech;
        platform::MusicDuck& music;
        engine::FrameClock& clock;
    };

    // One piece of speech and the silence before it, in seconds.
    struct Piece {
        QString text;
        double pauseBefore = 0.0;
        bool operator==(const Piece&) const = default;
    };

    explicit ReadAloud(Services services, QObject* parent = nullptr);
    ~ReadAloud() override;

    // Splits a quote as the home page shows it (line feeds) into what is said: the author is
    // the last line when it starts with "— ".
    static QList<Piece> Pieces(const QString& shownQuote);

    // Reads the current quote, or stops if it is already reading.
    Q_INVOKABLE void Toggle();
    Q_INVOKABLE void Stop();

    bool available() const { return m_speech.HasVoice(); }
    bool speaking() const { return m_speaking; }

Q_SIGNALS:
    void availableChanged();
    void speakingChanged();

private:
    engine::Task read(QList<Piece> pieces);
    void setSpeaking(bool speaking);

    GlobalManager& m_globalManager;
    platform::Speech& m_speech;
    platform::MusicDuck& m_music;
    engine::FrameClock& m_clock;
    engine::TaskSet m_tasks;
    bool m_speaking = false;
};

} // namespace home
