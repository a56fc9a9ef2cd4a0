#include "modes/modeRegistry.h"

#include "modes/d_arc.h"
#include "modes/d_ellipse.h"
#include "modes/d_shapes.h"
#include "modes/d_spline.h"
#include "modes/d_text.h"
#include "modes/e_copy.h"
#include "modes/e_delpt.h"
#include "modes/e_rotate.h"
#include "modes/e_select.h"
#include "modes/modeEntries.h"

void registerModeEntries() {
  // One line per family of modes; each family registers its own entries and
  // cancel handlers.
  registerShapeModes();
  registerTracingModes();
  registerTextArrowModes();
  registerEllipseModes();
  registerArcMode();
  registerCopyAndDeleteModes();
  registerDeletePointMode();
  registerRotateFlipModes();
  registerSelectMode();
}
