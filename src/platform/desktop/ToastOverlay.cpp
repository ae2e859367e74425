/*
 * Holds one message, its optional action and a single-shot timer; showing restarts the timer, so
 * an earlier message's deadline cannot cut the new one short.
 */
#include "ToastOverlay.h"

namespace platform {

ToastOverlay::ToastOverlay(QObject* parent) : QObject(parent)
{
    m_hide.setSingleShot(true);
    connect(&m_hide, &QTimer::timeout, this, [this] {
        m_shown = false;
        m_action = nullptr;
        Q_EMIT changed();
    });
}

int ToastOverlay::ShowMillisecondsFor(const QString& text)
{
    // Some 20 characters a second for what two seconds do not cover.
    constexpr int coveredCharacters = 40;
    constexpr int perCharacter = 50;
    const qsizetype extra = qMax<qsizetype>(0, text.size() - coveredCharacters);
    // 100 characters give 2000 + 60 * 50 = 5000 ms; from 160 characters on the limit of 8000
    // holds.
    return int(qMin<qsizetype>(ShowMilliseconds + extra * perCharacter, LongestShowMilliseconds));
}

void ToastOverlay::Show(const QString& text)
{
    m_text = text;
    m_actionText.clear();
    m_action = nullptr;
    m_shown = true;
    m_hide.start(ShowMillisecondsFor(text));
    Q_EMIT changed();
}

} // namespace platform

namespace platform {

void ToastOverlay::ShowWithAction(const QString& text, const QString& actionText,
                                  std::function<void()> action)
{
    m_text = text;
    m_actionText = actionText;
    m_action = std::move(action);
    m_shown = true;
    // The extra comes on top of the limit, so this can reach 11000 ms.
    m_hide.start(ShowMillisecondsFor(text) + ActionExtraMilliseconds);
    Q_EMIT changed();
}

void ToastOverlay::Act()
{
    // Emptied before the call, so a second press finds nothing to run.
    std::function<void()> action = std::exchange(m_action, nullptr);
    if (!action)
        return;
    m_shown = false;
    m_actionText.clear();
    m_hide.stop();
    Q_EMIT changed();
    // Runs last, so a toast the action itself shows is not hidden by the steps above.
    action();
}

} // namespace platform
