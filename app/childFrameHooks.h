#pragma once
// What a document window asks of the main window and of the editing modes.
// The main window fills these in when it starts; every hook may be empty,
// and an empty hook does nothing, so a document window also works alone.

#include <QList>
#include <QPoint>
#include <QString>
#include <functional>

class CFigContext;
class FigObject;
class QTChildFrm;

namespace childframe {

struct Hooks {
  // Pointer position in FIG units for the coordinates panel.
  std::function<void(CFigContext *ctx, int x, int y)> showCoords;
  // Stop the comment-tip timer and hide any tool tip.
  std::function<void()> stopCommentTip;
  // The object under the pointer (or null), remembered for the comment tip.
  std::function<void(FigObject *object)> setTipObject;
  // Start the comment-tip timer: show text at globalPos after delayMs.
  std::function<void(const QPoint &globalPos, const QString &text, int delayMs)> startCommentTip;
  // Untag everything and remove the point markers of the document.
  std::function<void(QTChildFrm *frame)> deselectAll;
  // Show the attribute page of an object (null: of the current command).
  std::function<void(CFigContext *ctx, FigObject *object)> showAttributesBar;
  // The view changed zoom: the page dialog follows.
  std::function<void(CFigContext *ctx)> showPageSettings;
  // Selection may have changed: the compound, convert, align and clip
  // buttons follow the document.
  std::function<void(QTChildFrm *frame)> updateButtonStates;
  // The layers panel follows the focused document.
  std::function<void(CFigContext *ctx)> updateLayers;
  // Edits of the tagged objects, offered by the editing modes.
  std::function<void(CFigContext *ctx, int dx, int dy)> moveTaggedObjects;
  // Removes the tagged objects as one undo step; returns a new list the
  // caller frees (not its objects), or null.
  std::function<QList<FigObject *> *(CFigContext *ctx)> cutTaggedObjects;
  // The object under a FIG position (hover search), or null.
  std::function<FigObject *(CFigContext *ctx, int x, int y)> objectSearch;
};

Hooks &hooks();

// Calls the comment-tip stop hook when one is set.
void stopCommentTip();

} // namespace childframe

// Points the drawing core's repaint hooks (model/hooks.h) at the document
// windows, so that undo, redo, layer and compound changes repaint inside a
// paint bracket of the document's window; a context without a window is
// painted directly when its painter is active. Also answers the window's
// resolution, shows the modified mark, and installs the modes' hover search
// (Hooks::objectSearch) and snap-to-point search (edit/gridSnap.h). Called at
// start-up and by each new document window.
void installDocumentWindowHooks();
