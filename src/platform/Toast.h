#pragma once

#include <QString>

namespace platform {

// A short message at the bottom of the screen that goes away by itself.
class Toast {
public:
    virtual ~Toast() = default;
    virtual void Show(const QString& text) = 0;
};

} // namespace platform
