#pragma once

// The notification settings page, its time dialog and the wheels of the time picker.

#include "Foreign.h"
#include "notifications/CustomTimePicker.h"
#include "notifications/NotificationsScope.h"
#include "notifications/NotificationsUIManager.h"
#include "notifications/TimePickerAdapter.h"

TOVI_FOREIGN(notifications::NotificationsScope, NotificationsScope);
TOVI_FOREIGN(notifications::NotificationsUIManager, NotificationsUIManager);
TOVI_FOREIGN(notifications::CustomTimePicker, CustomTimePicker);
TOVI_FOREIGN(notifications::TimePickerAdapter, TimePickerAdapter);
