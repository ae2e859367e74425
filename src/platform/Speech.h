#pragma once

#include <QString>
#include <functional>

namespace platform {

// Reads text aloud in Romanian. A desktop without a speech engine, or whose engine has no
// Romanian voice, has no voice: the app then offers no reading at all.
class Speech {
public:
    virtual ~Speech() = default;
    virtual bool HasVoice() const = 0;
    // Speaks `text`; `done` runs once it has been spoken, has failed or was stopped.
    virtual void Say(const QString& text, std::function<void()> done) = 0;
    virtual void Stop() = 0;
    // Called whenever HasVoice() may have changed: engines are found after the start.
    std::function<void()> voiceChanged;
};

} // namespace platform
