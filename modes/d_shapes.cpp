/*
 * Connects the commands for boxes, pictures and regular polygons to the functions that start those
 * tools, and registers one cancel handler for each of them.
 */
#include "modes/d_shapes.h"

#include "model/editorState.h"
#include "modes/d_box.h"
#include "modes/d_picbox.h"
#include "modes/d_regpoly.h"
#include "modes/mode.h"
#include "modes/modeEntries.h"

void registerShapeModes() {
  setModeEntry(cmd::Box, box_drawing_selected);
  setModeEntry(cmd::PicObj, picobj_drawing_selected);
  setModeEntry(cmd::RegPoly, regpoly_drawing_selected);
  registerCancelCreateObjFunction(cancel_box_drawing);
  registerCancelCreateObjFunction(cancel_picobj);
  registerCancelCreateObjFunction(cancel_regpoly);
}
