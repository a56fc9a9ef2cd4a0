/*
 * Holds the one Hooks set, created on first use.
 */
#include "app/childFrameHooks.h"

namespace childframe {

Hooks &hooks() {
  static Hooks instance;
  return instance;
}

void stopCommentTip() {
  if (auto &hook = hooks().stopCommentTip)
    hook();
}

} // namespace childframe
