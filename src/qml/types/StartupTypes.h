/*
 * Registers the start-up types for QML by name; their objects are made in C++.
 */
#pragma once

// The start-up scene and the onboarding.

#include "Foreign.h"
#include "startup/OnBoardingUIManager.h"
#include "startup/SplashscreenManager.h"

// Each use defines a struct at global scope.
TOVI_FOREIGN(startup::SplashscreenManager, SplashscreenManager);
TOVI_FOREIGN(startup::OnBoardingUIManager, OnBoardingUIManager);
TOVI_FOREIGN(startup::OnBoardingSlide, OnBoardingSlide);
TOVI_FOREIGN(startup::OnBoardingDot, OnBoardingDot);
