#include "attributes/AttrsToolbarHandler.h"

#include "modes/editorWindow.h"

AttrsToolbarHandler::AttrsToolbarHandler(EditorWindow *window) : window_(window) {}

void AttrsToolbarHandler::updateToolbars() {
  ++updateCount_;
  emit colorsChanged();
}

void AttrsToolbarHandler::openColorDlgClicked(bool) {
  if (window_)
    window_->showColorDialog();
}
