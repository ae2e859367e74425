#pragma once

#include "FileManager.h"
#include "engine/FrameClock.h"
#include "engine/Task.h"

namespace startup {

// Loads the stored quote list into the shared state and the cache in its first step, then
// ends at the end of the frame.
inline engine::Task GetFileQuotes(core::FileManager& files, engine::FrameClock& clock)
{
    files.LoadQuotesFile();
    co_await clock.WaitEndOfFrame();
}

} // namespace startup
