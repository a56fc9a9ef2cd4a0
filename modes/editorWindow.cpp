#include "modes/editorWindow.h"

#include <QString>

namespace {
EditorWindow *registered = nullptr; // borrows: the window registers and leaves
} // namespace

EditorWindow *editorWindow() {
  return registered;
}

void setEditorWindow(EditorWindow *window) {
  registered = window;
}

QString EditorWindow::documentFile(CFigContext *) {
  return QString();
}
