/*
 * Expands one macro per C++ type into a small gadget struct that carries the QML registration, so
 * that the types' own headers need no QML macros. The build's type registration reads these
 * structs; no code here runs or creates an object. The full headers are included because the
 * foreign type has to be complete.
 */
#pragma once

// The C++ types the layouts see, registered with the Tovi QML module. None of them is
// created from QML: the app's composition root makes them and hands them over.

#include "app/AppRoot.h"
#include "favorites/FavoritesLogicHandler.h"
#include "favorites/HomeCategories.h"
#include "home/GesturesManager.h"
#include "home/GlobalManager.h"
#include "home/HomeButtonsActions.h"
#include "home/HomeTemplatesManager.h"
#include "home/ScreenshotHandler.h"
#include "home/ScreenshotManager.h"
#include "home/TemplatePrefab.h"
#include "platform/desktop/DesktopShare.h"
#include "platform/desktop/ToastOverlay.h"
#include "startup/OnBoardingUIManager.h"
#include "startup/Page.h"
#include "startup/PagesManipulator.h"
#include "startup/SceneLoader.h"
#include "startup/SplashscreenManager.h"

#include <QtQml/qqml.h>

// Type may be qualified, but Name has to be a plain identifier, since it is pasted into the
// struct's name: (startup::Page, Page) gives PageForeign. The closing brace has no semicolon, so
// each use supplies it.
#define TOVI_FOREIGN(Type, Name)                                                                   \
    struct Name##Foreign {                                                                          \
        Q_GADGET                                                                                   \
        QML_FOREIGN(Type)                                                                          \
        QML_NAMED_ELEMENT(Name)                                                                    \
        QML_UNCREATABLE("made by the app's composition root")                                      \
    }

// Each Name can be used once per translation unit, because it defines a struct at global scope.
TOVI_FOREIGN(app::AppRoot, AppRoot);
TOVI_FOREIGN(startup::SceneLoader, SceneLoader);
TOVI_FOREIGN(startup::SplashscreenManager, SplashscreenManager);
TOVI_FOREIGN(startup::OnBoardingUIManager, OnBoardingUIManager);
// Slides and dots are registered too, so that layouts can name the types of objects they are
// handed.
TOVI_FOREIGN(startup::OnBoardingSlide, OnBoardingSlide);
TOVI_FOREIGN(startup::OnBoardingDot, OnBoardingDot);
TOVI_FOREIGN(startup::PagesManipulator, PagesManipulator);
TOVI_FOREIGN(startup::Page, Page);
TOVI_FOREIGN(platform::ToastOverlay, ToastOverlay);
TOVI_FOREIGN(home::GlobalManager, GlobalManager);
TOVI_FOREIGN(home::GesturesManager, GesturesManager);
TOVI_FOREIGN(home::HomeButtonsActions, HomeButtonsActions);
TOVI_FOREIGN(favorites::FavoritesLogicHandler, FavoritesLogicHandler);
TOVI_FOREIGN(favorites::HomeCategories, HomeCategories);
TOVI_FOREIGN(favorites::CategoryPrefab, CategoryPrefab);
TOVI_FOREIGN(platform::DesktopShare, DesktopShare);
TOVI_FOREIGN(home::HomeTemplatesManager, HomeTemplatesManager);
TOVI_FOREIGN(home::ScreenshotManager, ScreenshotManager);
TOVI_FOREIGN(home::ScreenshotHandler, ScreenshotHandler);
TOVI_FOREIGN(home::TemplatePrefab, TemplatePrefab);
