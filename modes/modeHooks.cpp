/*
 * Passes requests from the modes on to callbacks held in one shared Hooks instance. Each wrapper
 * tests its hook first, because calling an empty std::function throws.
 */
#include "modes/modeHooks.h"

#include "model/FigContext.h"

namespace modehooks {

Hooks &hooks() {
  static Hooks instance;
  return instance;
}

void selectCommand(int command) {
  if (auto &hook = hooks().selectCommand)
    hook(command);
}

void switchCommand(int command) {
  if (auto &hook = hooks().switchCommand)
    hook(command);
}

void showAttributesBar(CFigContext *ctx, FigObject *object) {
  if (auto &hook = hooks().showAttributesBar)
    hook(ctx, object);
}

void showAttributesBar(CFigContext *ctx, QList<FigObject *> *tagged) {
  FigObject *shown = nullptr;
  // A null list counts as fewer than two: with none or one tagged the current object is shown,
  // with two the pointer stays null and the empty page appears. A null document also gives the
  // empty page.
  if (ctx && (!tagged || tagged->size() < 2))
    shown = ctx->curObject;
  showAttributesBar(ctx, shown);
}

void runPictureDialog(CFigContext *ctx, FigLine *picture) {
  if (auto &hook = hooks().runPictureDialog)
    hook(ctx, picture);
}

bool enterText(CFigContext *ctx, QString *text) {
  if (auto &hook = hooks().enterText)
    return hook(ctx, text);
  return false;
}

void showEllipseCoords(CFigContext *ctx, FigEllipse *ellipse) {
  if (auto &hook = hooks().showEllipseCoords)
    hook(ctx, ellipse);
}

void refreshUserColorBoxes() {
  if (auto &hook = hooks().refreshUserColorBoxes)
    hook();
}

} // namespace modehooks
