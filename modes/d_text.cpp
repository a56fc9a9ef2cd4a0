// The text mode and the edit of a text's string.
#include "modes/d_text.h"

#include "edit/attrActions.h"
#include "fig/fontMetrics.h"
#include "model/FigContext.h"
#include "model/FigObjects.h"
#include "model/editorState.h"
#include "model/hooks.h"
#include "modes/e_arrow.h"
#include "modes/e_tangent.h"
#include "modes/mode.h"
#include "modes/modeEntries.h"
#include "modes/modeHooks.h"
#include "modes/newObject.h"

namespace {

// PostScript font flag of a text's font flags.

} // namespace

void registerTextArrowModes() {
  setModeEntry(cmd::Text, text_drawing_selected);
  setModeEntry(cmd::Arrow, arrow_head_selected);
  setModeEntry(cmd::Tangent, tangent_selected);
  setModeEntry(cmd::Normal, normal_selected);
}

void text_drawing_selected(CFigContext *) {
  set_functions(nullptr, nullptr, nullptr, init_text_input, nullptr);
}

void init_text_input(CFigContext *ctx, int x, int y) {
  if (!ctx)
    return;
  ctx->curObject = nullptr;
  createNewText(ctx, x, y);
}

FigText *createTextFromCurrentAttrs(CFigContext *ctx, const QString &text, int x, int y) {
  auto *t = new FigText;
  setCreationValues(ctx, t);
  // A text has no line: its colour is `color`, the line fields stay neutral.
  t->penColor = 0;
  t->fillColor = -1;
  t->areaFill = -1;
  t->lineStyle = 0;
  t->thickness = 0;
  t->styleVal = 0.0f;
  t->penStyle = 0;
  t->subType = cur_textjust;
  t->text = text;
  t->font = (cur_textflags & TEXT_PS_FONT) ? cur_ps_font : cur_latex_font;
  t->fontSize = cur_fontsize;
  t->color = ctx ? ctx->penColor : 0;
  t->angle = cur_textangle;
  t->fontFlags = cur_textflags;
  t->x = x;
  t->y = y;
  t->texCallFailed = false;
  if (ctx)
    pf_textwidth(ctx, t, ctx->zoom);
  return t;
}

FigObject *createNewText(CFigContext *ctx, int x, int y) {
  if (!ctx)
    return nullptr;
  QString line;
  if (!modehooks::enterText(ctx, &line) || line.isEmpty())
    return nullptr;
  FigText *text = createTextFromCurrentAttrs(ctx, line, x, y);
  // The markers stay and the mode is not entered again: its one handler
  // asks for the next text at the next press. The window repaints the area
  // itself, since the question may have closed its paint bracket.
  CommitSteps steps;
  steps.erasePointMarker = false;
  steps.refresh = false;
  steps.showAttributes = false;
  commitNewObject(ctx, text, nullptr, steps);
  hooks::refreshObjects(ctx, {text}, false);
  modehooks::showAttributesBar(ctx, text);
  return text;
}

void editText(CFigContext *ctx, FigText *text) {
  if (!ctx || !text)
    return;
  QString line = text->text;
  if (!modehooks::enterText(ctx, &line) || line == text->text)
    return;
  hooks::refreshObjects(ctx, {text}, true);
  auto *action = new EditTextAction(text, ctx->getWorkingRoot(), line);
  action->execute(ctx);
  ctx->undoQueue.addAction(action);
  text->marked = 1;
  hooks::refreshObjects(ctx, {text}, false);
}
