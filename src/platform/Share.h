#pragma once

#include <QString>

namespace platform {

// Hands a text to the other apps of the device: the share sheet on a phone.
class Share {
public:
    virtual ~Share() = default;
    virtual void ShareText(const QString& text) = 0;
};

} // namespace platform
