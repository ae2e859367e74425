#pragma once

class QQmlApplicationEngine;
class QQuickWindow;

namespace app {

class AppRoot;

// Loads the app's layouts into `engine` for `root`, the way every run does it: the module's
// import path, the root handed to Main.qml, and the window it makes. Null when Main.qml made
// no window; the engine's warnings say why. Once the window's first frame is shown and the
// bundled fonts are in, the root hears of it (AppRoot::windowShown), and once the stored files
// are read too, the root is started (AppRoot::started; with TOVI_STARTUP_REPORT set, the
// start-up times are printed then and the app quits). The executable imports the Tovi plugin
// itself.
QQuickWindow* LoadWindow(QQmlApplicationEngine& engine, AppRoot& root);

} // namespace app
