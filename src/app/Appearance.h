#pragma once

namespace app {

// The app's look, set up before its window is made: the default type and the Basic controls
// style, and, on a worker thread meanwhile, the bundled faces the system lacks. One lives
// for the whole run, made after the application object, so that it outlives the worker;
// tests and benchmarks make one too, so they see what users see.
class Appearance {
public:
    Appearance();
    ~Appearance();
    Appearance(const Appearance&) = delete;
    Appearance& operator=(const Appearance&) = delete;
};

// Waits until the bundled faces are added, if they are being added. Before the first text
// is laid out: the window calls it once its first frame, which has none, is on screen.
void WaitForBundledFonts();

} // namespace app
