#include "app/childFrameHooks.h"

namespace childframe {

Hooks &hooks() {
  static Hooks instance;
  return instance;
}

} // namespace childframe
