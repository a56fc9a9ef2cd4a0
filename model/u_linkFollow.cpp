/*
 * Forwards each geometry change to the callback stored in one process-wide table, and drops the
 * call when the list, an object or the callback is missing.
 */
#include "model/u_linkFollow.h"

namespace linkfollow {

Followers &followers() {
  // Built on the first call, so callbacks can be installed even during static initialisation.
  static Followers f;
  return f;
}

void vertexMoved(QList<FigObject *> *list, FigLine *target, int index, int dx, int dy) {
  // A shift of (0, 0) ends here, while ellipseRotated forwards even an angle of 0.
  if (list && target && (dx != 0 || dy != 0) && followers().vertexMoved)
    followers().vertexMoved(list, target, index, dx, dy);
}

void ellipseRotated(QList<FigObject *> *list, FigEllipse *target, int cx, int cy, int angle) {
  if (list && target && followers().ellipseRotated)
    followers().ellipseRotated(list, target, cx, cy, angle);
}

void ellipseFlipped(QList<FigObject *> *list, FigEllipse *target, int x0, int y0, int axis) {
  if (list && target && followers().ellipseFlipped)
    followers().ellipseFlipped(list, target, x0, y0, axis);
}

void ellipseResized(QList<FigObject *> *list, FigEllipse *target, FigEllipse *before) {
  if (list && target && before && followers().ellipseResized)
    followers().ellipseResized(list, target, before);
}

bool followsEllipseResize() {
  return bool(followers().ellipseResized);
}

} // namespace linkfollow
