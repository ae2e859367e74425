#pragma once

#include <QFuture>

namespace app {

// The app's look, set up before its window is made: the default type and the Basic controls
// style; the bundled faces the system lacks are added on a worker thread once the window
// begins them (BeginAddingBundledFonts). One lives for the whole run, made after the
// application object, so that it outlives the worker; tests and benchmarks make one too, so
// they see what users see.
class Appearance {
public:
    Appearance();
    ~Appearance();
    Appearance(const Appearance&) = delete;
    Appearance& operator=(const Appearance&) = delete;
};

// Begins adding the bundled faces on a worker thread, once. The window begins them once its
// layouts are loaded: its first frame shows no type, and reading the system's font list
// while the layouts load would hold them up.
void BeginAddingBundledFonts();
// Finished once the bundled faces are added (begun here if they were not): the first text is
// laid out after that.
QFuture<void> BundledFontsAdded();
// Waits until the bundled faces are added, if they are being added.
void WaitForBundledFonts();

} // namespace app
