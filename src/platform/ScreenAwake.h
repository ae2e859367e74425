#pragma once

namespace platform {

// Keeps the screen from dimming and locking while the app runs.
class ScreenAwake {
public:
    virtual ~ScreenAwake() = default;
    virtual void KeepScreenOn(bool on) = 0;
    virtual bool IsKeptOn() const = 0;
};

} // namespace platform
