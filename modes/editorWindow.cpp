#include "modes/editorWindow.h"

namespace {
EditorWindow *registered = nullptr; // borrows: the window registers and leaves
} // namespace

EditorWindow *editorWindow() {
  return registered;
}

void setEditorWindow(EditorWindow *window) {
  registered = window;
}
