/*
 * Names the settings page's managers and its two kinds of music card for QML, along with the
 * gesture and credits managers. Registration needs the complete class, so a new line here also
 * needs the header that defines its type.
 */
#pragma once

// The settings page with its music row, and the gesture settings page.

#include "Foreign.h"
#include "settings/AudioManager.h"
#include "settings/CreditsUIManager.h"
#include "settings/CustomMusicCardPrefab.h"
#include "settings/GesturesUIManager.h"
#include "settings/MusicCardPrefab.h"
#include "settings/SettingsManager.h"
#include "settings/SettingsScope.h"

TOVI_FOREIGN(settings::SettingsScope, SettingsScope);
TOVI_FOREIGN(settings::SettingsManager, SettingsManager);
TOVI_FOREIGN(settings::GesturesUIManager, GesturesUIManager);
TOVI_FOREIGN(settings::CreditsUIManager, CreditsUIManager);
TOVI_FOREIGN(settings::AudioManager, AudioManager);
TOVI_FOREIGN(settings::MusicCardPrefab, MusicCardPrefab);
TOVI_FOREIGN(settings::CustomMusicCardPrefab, CustomMusicCardPrefab);
