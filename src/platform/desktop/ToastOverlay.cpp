/*
 * Keeps one message and a single-shot timer that hides it; showing another restarts the timer, so
 * each gets its full time.
 */
#include "ToastOverlay.h"

namespace platform {

ToastOverlay::ToastOverlay(QObject* parent) : QObject(parent)
{
    m_hide.setSingleShot(true);
    connect(&m_hide, &QTimer::timeout, this, [this] {
        m_shown = false;
        Q_EMIT changed();
    });
}

int ToastOverlay::ShowMillisecondsFor(const QString& text)
{
    // Some 20 characters a second for what two seconds do not cover.
    constexpr int coveredCharacters = 40;
    constexpr int perCharacter = 50;
    // 60 characters give 2000 + 20 * 50 = 3000 ms; from 160 on, the limit of 8000 holds.
    const qsizetype extra = qMax<qsizetype>(0, text.size() - coveredCharacters);
    return int(qMin<qsizetype>(ShowMilliseconds + extra * perCharacter, LongestShowMilliseconds));
}

void ToastOverlay::Show(const QString& text)
{
    m_text = text;
    m_shown = true;
    m_hide.start(ShowMillisecondsFor(text));
    Q_EMIT changed();
}

} // namespace platform
