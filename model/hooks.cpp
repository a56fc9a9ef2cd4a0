#include "model/hooks.h"

namespace hooks {

WindowHooks &windowHooks() {
  static WindowHooks instance;
  return instance;
}

void setWindowModified(CFigContext *ctx, bool modified) {
  if (windowHooks().setWindowModified)
    windowHooks().setWindowModified(ctx, modified);
}

void layersChanged(CFigContext *ctx) {
  if (windowHooks().layersChanged)
    windowHooks().layersChanged(ctx);
}

void showStatus(const QString &text, int timeoutMs) {
  if (windowHooks().showStatus)
    windowHooks().showStatus(text, timeoutMs);
}

int messageBox(MessageKind kind, const QString &title, const QString &text, int buttons,
               int defaultButton) {
  if (windowHooks().messageBox)
    return windowHooks().messageBox(kind, title, text, buttons, defaultButton);
  return defaultButton;
}

} // namespace hooks
