/*
 * Registers the home types for QML; layouts receive the controllers ready-made and create only the
 * visual item themselves.
 */
#pragma once

// The home page and the picture page over it.

#include "Foreign.h"
#include "home/GesturesManager.h"
#include "home/GlobalManager.h"
#include "home/HomeButtonsActions.h"
#include "home/HomeScope.h"
#include "home/HomeTemplatesManager.h"
#include "home/ReadAloud.h"
#include "home/ScreenshotHandler.h"
#include "home/ScreenshotManager.h"
#include "home/TemplatePrefab.h"
#include "home/templates/TemplateView.h"

TOVI_FOREIGN(home::HomeScope, HomeScope);
TOVI_FOREIGN(home::GlobalManager, GlobalManager);
TOVI_FOREIGN(home::GesturesManager, GesturesManager);
TOVI_FOREIGN(home::HomeButtonsActions, HomeButtonsActions);
TOVI_FOREIGN(home::HomeTemplatesManager, HomeTemplatesManager);
TOVI_FOREIGN(home::ScreenshotManager, ScreenshotManager);
TOVI_FOREIGN(home::ScreenshotHandler, ScreenshotHandler);
TOVI_FOREIGN(home::TemplatePrefab, TemplatePrefab);
TOVI_FOREIGN(home::ReadAloud, ReadAloud);
// Uses the item macro, which leaves out QML_UNCREATABLE, so a layout can write TemplateView { }.
// With the other macro that would be an error.
TOVI_FOREIGN_ITEM(home::TemplateView, TemplateView);
