/*
 * Gives ten C++ classes from the app's root, startup, engine and desktop platform a name in QML,
 * so layouts can use them as types and reach their properties. Each line defines a struct at
 * global scope, named after the second argument plus "Foreign", so that argument must be unique
 * among headers included together.
 */
#pragma once

// The root, the scene switch, the window's toast and the main scene's switcher and share.

#include "Foreign.h"
#include "app/AppRoot.h"
#include "app/FileDialogOpener.h"
#include "app/MainScene.h"
#include "engine/FadingOverlay.h"
#include "engine/Page.h"
#include "platform/desktop/DesktopShare.h"
#include "platform/desktop/ToastOverlay.h"
#include "startup/BackgroundPages.h"
#include "startup/PagesManipulator.h"
#include "startup/SceneLoader.h"

TOVI_FOREIGN(app::AppRoot, AppRoot);
TOVI_FOREIGN(app::MainScene, MainScene);
TOVI_FOREIGN(app::FileDialogOpener, FileDialogOpener);
TOVI_FOREIGN(startup::SceneLoader, SceneLoader);
TOVI_FOREIGN(startup::PagesManipulator, PagesManipulator);
TOVI_FOREIGN(startup::BackgroundPages, BackgroundPages);
TOVI_FOREIGN(engine::Page, Page);
TOVI_FOREIGN(engine::FadingOverlay, FadingOverlay);
TOVI_FOREIGN(platform::ToastOverlay, ToastOverlay);
TOVI_FOREIGN(platform::DesktopShare, DesktopShare);
