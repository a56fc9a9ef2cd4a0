#include "modes/e_library.h"

#include "model/compoundNesting.h"

#include "model/FigContext.h"
#include "model/hooks.h"
#include "modes/e_clipboard.h"
#include "modes/mode.h"
#include "modes/modeHooks.h"
#include "render/colorFunctions.h"
#include "render/u_redraw.h"

#include <QList>
#include <QMap>

namespace {

// The user-colour keys the placement added to its document, taken out again
// when it is cancelled. Reset by every start.
QList<int> addedColorKeys;

void forgetAddedColors(CFigContext *ctx) {
  if (ctx) {
    for (int key : std::as_const(addedColorKeys)) {
      ctx->drawing.userColors.remove(key);
      delete[] ctx->drawing.shades.take(key);
    }
  }
  addedColorKeys.clear();
}

} // namespace

void put_selected(CFigContext *document, CFigContext *clip) {
  if (!document || !clip || clip->drawing.objects.isEmpty())
    return;
  // Inside an open compound the copies nest deeper than the clip does.
  if (!nestingFits(document, clip->drawing.objects, 0, "copies not placed"))
    return;
  // Whatever runs now ends without a trace; its tool comes back first, so
  // that it is the one the placement returns to. The tool change may close
  // the paint bracket: the placement opens its own.
  if (gestureInProgress()) {
    hooks::Painting painting(document);
    abandonGesture(document, cur_x, cur_y);
  }
  previous_command = cur_command;
  hooks::Painting painting(document);

  // The copies are drawn in the clip's own colours while they float: its
  // user colours join the document now (a colour the document has keeps its
  // number) and leave again if the placement is cancelled.
  FigDrawing colours;
  colours.userColors = clip->drawing.userColors;
  addedColorKeys.clear();
  startFloatingCopies(document, &clip->drawing.objects, nullptr, place_lib_object,
                      cancel_place_lib_obj, [document, &colours](QList<FigObject *> *copies) {
                        const QMap<int, QColor> before = document->drawing.userColors;
                        merge_colors(document, &colours, copies);
                        for (auto it = document->drawing.userColors.constBegin();
                             it != document->drawing.userColors.constEnd(); ++it)
                          if (!before.contains(it.key()))
                            addedColorKeys.append(it.key());
                      });
}

void place_lib_object(CFigContext *ctx, int x, int y) {
  if (!ctx)
    return;
  if (ctx != floatingCopiesDocument()) {
    cancel_place_lib_obj(ctx, x, y);
    return;
  }
  placeFloatingCopies(ctx, x, y, false);
  addedColorKeys.clear();
  modehooks::refreshUserColorBoxes();
  modehooks::switchCommand(previous_command);
}

void cancel_place_lib_obj(CFigContext *, int, int) {
  CFigContext *ctx = floatingCopiesDocument();
  dropFloatingCopies();
  forgetAddedColors(ctx);
  modehooks::switchCommand(previous_command);
}
