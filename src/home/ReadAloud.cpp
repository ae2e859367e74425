/*
 * Turns the shown quote into a list of pieces and speaks them one by one in a single task on the
 * frame clock. Toggle starts the task and Stop cancels it; whichever way the reading ends, the
 * music's gain returns to 1.0 and the speaking flag clears, so ducking and flag change together. A
 * change of quote also ends in Stop.
 */
#include "ReadAloud.h"

#include <memory>

namespace home {

ReadAloud::ReadAloud(Services s, QObject* parent)
    : QObject(parent)
    , m_globalManager(s.globalManager)
    , m_speech(s.speech)
    , m_music(s.music)
    , m_clock(s.clock)
{
    m_speech.voiceChanged = [this] { Q_EMIT availableChanged(); };
    // A new quote on screen makes the one being read stale.
    connect(&m_globalManager, &GlobalManager::quoteChanged, this, &ReadAloud::Stop);
}

ReadAloud::~ReadAloud()
{
    // The hook captures `this` and the speech engine is only referenced here, so the hook has to
    // be dropped before the object goes.
    m_speech.voiceChanged = {};
    Stop();
}

QList<ReadAloud::Piece> ReadAloud::Pieces(const QString& shownQuote)
{
    QStringList lines = shownQuote.split(QLatin1Char('\n'));
    QString author;
    static const QString authorMark = QStringLiteral("— ");
    if (lines.size() > 1 && lines.last().startsWith(authorMark))
        author = lines.takeLast().mid(authorMark.size()).trimmed();

    // "A", an empty line, "B" and "— C" become A with no pause, B after 0.35 s and C after 0.8 s.
    // Whatever comes first gets no pause.
    QList<Piece> pieces;
    for (const QString& line : std::as_const(lines)) {
        const QString text = line.trimmed();
        if (!text.isEmpty())
            pieces.append({text, pieces.isEmpty() ? 0.0 : LinePause});
    }
    if (!author.isEmpty())
        pieces.append({author, pieces.isEmpty() ? 0.0 : AuthorPause});
    return pieces;
}

void ReadAloud::Toggle()
{
    if (m_speaking) {
        Stop();
        return;
    }
    if (!available() || !m_globalManager.hasQuote())
        return;
    QList<Piece> pieces = Pieces(m_globalManager.CurrentTovi());
    if (pieces.isEmpty())
        return;
    setSpeaking(true);
    m_music.SetDuckGain(DuckGain);
    m_tasks.Start(read(std::move(pieces)));
}

void ReadAloud::Stop()
{
    if (!m_speaking)
        return;
    m_tasks.StopAll();
    m_speech.Stop();
    m_music.SetDuckGain(1.0);
    setSpeaking(false);
}

engine::Task ReadAloud::read(QList<Piece> pieces)
{
    for (const Piece& piece : std::as_const(pieces)) {
        if (piece.pauseBefore > 0.0)
            co_await m_clock.WaitSeconds(piece.pauseBefore);
        // Shared with the engine's answer, which may come after this task is gone.
        auto spoken = std::make_shared<bool>(false);
        m_speech.Say(piece.text, [spoken] { *spoken = true; });
        // Named rather than written inside the co_await (see FrameClock::WaitUntil).
        auto saidIt = m_clock.WaitUntil([spoken] { return *spoken; });
        co_await std::move(saidIt);
    }
    // A cancelled task does not get this far, which is why Stop repeats these two steps.
    m_music.SetDuckGain(1.0);
    setSpeaking(false);
}

void ReadAloud::setSpeaking(bool speaking)
{
    if (speaking == m_speaking)
        return;
    m_speaking = speaking;
    Q_EMIT speakingChanged();
}

} // namespace home
