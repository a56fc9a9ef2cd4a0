#include "modes/e_movept.h"

bool tagPointMovept_action(CFigContext *, FigObject *, int, int, int, int, int, FigPoint *,
                           FigPoint *, int) {
  return false;
}
