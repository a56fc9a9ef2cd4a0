#include "model/settings.h"

GridPreferences gridPreferences;
OtherPreferencesData otherPreferencesData;
