#include "modes/modeHooks.h"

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

void runPictureDialog(CFigContext *ctx, FigLine *picture) {
  if (auto &hook = hooks().runPictureDialog)
    hook(ctx, picture);
}

bool enterText(CFigContext *ctx, QString *text) {
  if (auto &hook = hooks().enterText)
    return hook(ctx, text);
  return false;
}

} // namespace modehooks
