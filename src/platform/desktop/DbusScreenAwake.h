#pragma once

#include "platform/ScreenAwake.h"

#include <QtGlobal>

namespace platform {

// Inhibits the desktop's screen saver through the freedesktop ScreenSaver interface on the
// session bus. Without a session bus (or a screen saver service) it does nothing.
class DbusScreenAwake : public ScreenAwake {
public:
    ~DbusScreenAwake() override;
    void KeepScreenOn(bool on) override;
    bool IsKeptOn() const override { return m_cookie != 0; }

private:
    quint32 m_cookie = 0;
};

} // namespace platform
