// The Update tool.
#include "modes/e_update.h"

#include "model/editorState.h"
#include "model/u_msg.h"
#include "modes/mode.h"
#include "modes/modeEntries.h"
#include "modes/u_attrUpdate.h"
#include "modes/u_search.h"

void registerUpdateMode() {
  setModeEntry(cmd::Update, update_selected);
}

// A left click goes to object_search_left, which hands the object it finds to update_object.
// Clearing comes first so that it cannot take away the handler installed here.
void update_selected(CFigContext *) {
  clearCanvasHandlers();
  init_searchproc_left(update_object);
  set_functions(nullptr, nullptr, nullptr, object_search_left, nullptr);
}

bool update_object(CFigContext *ctx, FigObject *obj, int, int, int, int, int) {
  if (!ctx || !obj)
    return false;
  update_object_to_current_attrs(ctx, obj, true);
  put_msg("Object(s) UPDATED");
  return true;
}
