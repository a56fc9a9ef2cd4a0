#pragma once
// What the attribute hub, the panels and the dialogs ask of the main window.
// The window implements it, so nothing below app/ needs the window's class.

#include <QList>

class CFigContext;
class DocumentView;
class FigObject;
class QComboBox;
class QMenu;
class QToolButton;
class QWidget;

class EditorWindow {
public:
  // The document of the active document window, or null.
  virtual CFigContext *activeDocument() = 0;
  // Shows the colour dialog (not modal) and raises it.
  virtual void showColorDialog() = 0;
  // Untags every object of the active document's working root, removes their
  // markers and clears its current object; nothing without a document.
  virtual void deselectAll() = 0;
  // The parent of the modal dialogs the pages open (the main window).
  virtual QWidget *dialogParent() = 0;
  // The document window showing ctx, or null.
  virtual QWidget *documentWidget(CFigContext *ctx) = 0;
  // Runs the comment dialog modally on obj.
  virtual void editComment(FigObject *obj) = 0;
  // Refills every user-colour box (colour dialog, pages, panels) from the
  // active document after its user colours changed.
  virtual void refreshUserColorBoxes() = 0;

  // --- Page, zoom and grid setup ---
  // Every document window, in creation order.
  virtual QList<DocumentView *> documentViews() = 0;
  // The active document window, or null.
  virtual DocumentView *activeView() = 0;
  // Makes grid definition `grid` the grid of doc (the active document when
  // null) and of new documents; an unknown grid or no document changes
  // nothing.
  virtual void setGrid(int grid, CFigContext *doc) = 0;
  // The toolbar's grid button and its menu of grid choices.
  virtual QToolButton *gridChoiceButton() = 0;
  virtual QMenu *gridChoiceMenu() = 0;
  // The toolbar's zoom combo box, mirrored by the page setup's.
  virtual QComboBox *toolbarZoomCombo() = 0;

protected:
  ~EditorWindow() = default;
};
