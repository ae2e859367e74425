#pragma once

#include "platform/Toast.h"

#include <QObject>
#include <QTimer>

namespace platform {

// The desktop toast: a message the window's overlay shows for about two seconds, like the
// phone's own, and longer for a message too long to read in that time (one that names
// files). A new message replaces the one on screen.
class ToastOverlay : public QObject, public Toast {
    Q_OBJECT
    Q_PROPERTY(QString text READ text NOTIFY changed)
    Q_PROPERTY(bool shown READ shown NOTIFY changed)
    Q_PROPERTY(QString actionText READ actionText NOTIFY changed)

public:
    static constexpr int ShowMilliseconds = 2000;
    static constexpr int LongestShowMilliseconds = 8000;
    static constexpr int ActionExtraMilliseconds = 3000;
    static int ShowMillisecondsFor(const QString& text);

    explicit ToastOverlay(QObject* parent = nullptr);

    void Show(const QString& text) override;
    // Shown a little longer, so that there is time to act.
    void ShowWithAction(const QString& text, const QString& actionText,
                        std::function<void()> action) override;
    // The action's button: done once, and the toast goes.
    Q_INVOKABLE void Act();
    QString text() const { return m_text; }
    QString actionText() const { return m_actionText; }
    bool shown() const { return m_shown; }

Q_SIGNALS:
    void changed();

private:
    QString m_text;
    QString m_actionText;
    std::function<void()> m_action;
    bool m_shown = false;
    QTimer m_hide;
};

} // namespace platform
