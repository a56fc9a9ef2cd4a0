#pragma once
// Registers the box, picture and regular-polygon modes: their palette
// entries and their cancel handlers.

void registerShapeModes();
