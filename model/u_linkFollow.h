#pragma once
// Where the geometry of turning, mirroring and reshaping one object hands
// over to smart-link following: the points of other objects linked to the
// object must be carried along. The geometry calls these after each change;
// the link code installs the followers. An empty follower does nothing, so
// the geometry alone never moves a point of another object.

#include <QList>
#include <functional>

class FigEllipse;
class FigLine;
class FigObject;

namespace linkfollow {

struct Followers {
  // Point `index` of the polyline target has just moved by (dx, dy); each
  // call starts with no point marked as moved, so a point linked to a segment
  // is carried by both of its ends in turn.
  std::function<void(QList<FigObject *> *list, FigLine *target, int index, int dx, int dy)>
      vertexMoved;
  // The ellipse target has just been turned about (cx, cy) by `angle` degrees.
  std::function<void(QList<FigObject *> *list, FigEllipse *target, int cx, int cy, int angle)>
      ellipseRotated;
  // The ellipse target has just been mirrored about (x0, y0) (axis 1: y, axis
  // 2: x).
  std::function<void(QList<FigObject *> *list, FigEllipse *target, int x0, int y0, int axis)>
      ellipseFlipped;
  // The ellipse target was reshaped; `before` is a copy taken before.
  std::function<void(QList<FigObject *> *list, FigEllipse *target, FigEllipse *before)>
      ellipseResized;
};

Followers &followers();

// Wrappers tolerating empty followers and a null list.
void vertexMoved(QList<FigObject *> *list, FigLine *target, int index, int dx, int dy);
void ellipseRotated(QList<FigObject *> *list, FigEllipse *target, int cx, int cy, int angle);
void ellipseFlipped(QList<FigObject *> *list, FigEllipse *target, int x0, int y0, int axis);
void ellipseResized(QList<FigObject *> *list, FigEllipse *target, FigEllipse *before);
// Whether an ellipse follower is installed (the reshaping then keeps a copy).
bool followsEllipseResize();

} // namespace linkfollow
