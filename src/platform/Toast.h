#pragma once

#include <QString>

#include <functional>

namespace platform {

// A short message at the bottom of the screen that goes away by itself.
class Toast {
public:
    virtual ~Toast() = default;
    virtual void Show(const QString& text) = 0;
    // The same with one action the user may take while it shows ("Anulează"); a toast that
    // cannot offer one shows the text alone. A new message drops the action of the last.
    virtual void ShowWithAction(const QString& text, const QString& actionText,
                                std::function<void()> action)
    {
        Q_UNUSED(actionText);
        Q_UNUSED(action);
        Show(text);
    }
};

} // namespace platform
