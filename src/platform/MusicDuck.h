#pragma once

namespace platform {

// A gain the background music takes on top of its own fades, so that speech is heard over it:
// the fades keep writing their volume every frame and the player plays that volume × gain.
class MusicDuck {
public:
    virtual ~MusicDuck() = default;
    // 1 is the music as its fades set it; 0.5 is half of that.
    virtual void SetDuckGain(double gain) = 0;
};

} // namespace platform
