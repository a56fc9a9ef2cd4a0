#pragma once
// What the attribute hub, the panels and the dialogs ask of the main window.
// The window implements it, so nothing below app/ needs the window's class.

#include <QList>

class CFigContext;
class DocumentView;
class FigObject;
class QComboBox;
class QMenu;
class QObject;
class QString;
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
  // Depths of ctx were hidden: its objects out of sight are let go (no
  // longer current or tagged), and the attribute page and the commands
  // follow. A gesture working on one of them ends first.
  virtual void releaseHiddenObjects(CFigContext *) {}
  // What scripts ask; the defaults answer as a window without them would.
  // The attribute hub and the fonts panel as plain objects, for callers that
  // connect to their slots by name; null while they do not exist.
  virtual QObject *attributeHub() { return nullptr; }
  virtual QObject *fontsPanel() { return nullptr; }
  // Writes ctx to path as Save does (the old file kept as path + ".bak").
  // Only a written document takes the path as its name and loses its
  // modified mark; on failure both stay. False when ctx has no window here
  // or the file could not be written.
  virtual bool saveDocumentAs(CFigContext *, const QString &) { return false; }
  // The file the window of ctx shows; empty for a document never saved or
  // without a window here.
  virtual QString documentFile(CFigContext *ctx);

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

// The main window while it exists (it registers itself), else null.
EditorWindow *editorWindow();
void setEditorWindow(EditorWindow *window);
