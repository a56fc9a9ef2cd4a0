#pragma once
// What the attribute hub, the panels and the dialogs ask of the main window.
// The window implements it, so nothing below app/ needs the window's class.

class CFigContext;

class EditorWindow {
public:
  // The document of the active document window, or null.
  virtual CFigContext *activeDocument() = 0;
  // Shows the colour dialog (not modal) and raises it.
  virtual void showColorDialog() = 0;

protected:
  ~EditorWindow() = default;
};
