/*
 * Defines the shared drawing state, starting with panel rebuilds allowed and markers off.
 */
#include "model/globals.h"

int defer_update_layers = 0;
bool pointmarker_shown = false;
