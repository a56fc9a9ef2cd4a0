#pragma once
// Process-wide state of the drawing core, shared by every document.

// While not 0 the layers panel is not rebuilt: bulk operations raise it on
// entry and lower it on exit, and the reader holds it for a whole read.
extern int defer_update_layers;

// Point markers are switched on for all objects; an undo or redo re-marks the
// objects of the working root from it.
extern bool pointmarker_shown;
