#pragma once

namespace app {

// What the app sets up before it makes its window: the bundled fonts as the default type
// and the Basic controls style. Tests and benchmarks call it too, so they see what users see.
void SetUpAppearance();

} // namespace app
