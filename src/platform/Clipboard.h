/*
 * An abstract, write-only destination for text; nothing reads it back.
 */
#pragma once

#include <QString>

namespace platform {

class Clipboard {
public:
    virtual ~Clipboard() = default;
    virtual void SetText(const QString& text) = 0;
};

} // namespace platform
