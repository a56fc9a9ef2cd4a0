#pragma once
// Releasing chains.

#include "model/FigObjects.h"

// Deletes every point of the chain with its link; null is allowed.
void free_points(FigPoint *first);
// Deletes every record of the chain; null is allowed.
void free_sfactors(FigShapeFactor *first);
