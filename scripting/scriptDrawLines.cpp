// The steps every drawing operation shares, and the operations that build
// point chains: polylines, splines, rectangles and regular polygons.
#include "scripting/TrazelScript.h"

#include "fig/f_read.h"
#include "fig/f_util.h"
#include "model/FigContext.h"
#include "model/FigObjects.h"
#include "model/actions.h"
#include "model/editorState.h"
#include "model/logging.h"
#include "model/u_free.h"
#include "model/u_list.h"
#include "modes/d_box.h"
#include "modes/d_line.h"
#include "modes/d_regpoly.h"
#include "modes/d_spline.h"
#include "render/markers.h"
#include "scripting/nameTables.h"
#include "scripting/scriptGeometry.h"

#include <cmath>
#include <memory>

namespace {
// The regular-polygon page offers 3 to 200 corners.
constexpr int MIN_SIDES = 3;
// Both limits are inclusive: 3 and 200 sides are drawn, while 2 or 201 refuse the whole operation
// instead of being moved to the nearest limit.
constexpr int MAX_SIDES = 200;
// The box page's largest corner radius.
constexpr int MAX_CORNER_RADIUS = 100000;

// A chain built from points; freed unless handed on.
struct Chain {
  FigPoint *first = nullptr; // owns until released
  FigPoint *last = nullptr;  // borrows
  int count = 0;
  // Copying is deleted because two chains holding the same first point would both free it.
  Chain() = default;
  Chain(const Chain &) = delete;
  Chain &operator=(const Chain &) = delete;
  ~Chain() { free_points(first); }
  // The address of last goes to append_point, so each new point is linked behind the one before;
  // the first point it returns is kept as the head, which is what gets freed or handed on.
  void add(const QPoint &p) {
    FigPoint *point = append_point(p.x(), p.y(), &last);
    if (!first)
      first = point;
    ++count;
  }
  // The caller owns the points from here on. Both pointers are cleared so the destructor no longer
  // reaches them, and a later add() would start a fresh chain; count keeps its value.
  FigPoint *release() {
    FigPoint *chain = first;
    first = last = nullptr;
    return chain;
  }
};

// Needed where an object is created before its points exist, as rectangles and regular polygons
// are: the chain is hung on it afterwards, and each point must then be told whose it is. The walk
// relies on the chain ending in null.
void setOwners(FigPath *path, FigObject *owner) {
  for (FigPoint *p = path->points; p; p = p->next)
    p->owner = owner;
}

// Reads the "points" list into chain: elements without a point are skipped.
// False, with an error line, when an element is refused.
bool readPoints(const TrazelScript &script, const QVariantList &list, const char *operation,
                Chain *chain) {
  // Points added before a refused element stay in chain, so on false the caller must drop the
  // whole chain; its destructor frees them. With three elements of which the second holds no
  // point, the result is a chain of two.
  for (const QVariant &element : list) {
    QPoint p;
    const PointRead read = script.getPoint(element, operation, QStringLiteral("points"), &p);
    if (read == PointRead::Refused)
      return false;
    if (read == PointRead::Ok)
      chain->add(p);
  }
  return true;
}
} // namespace

// ---- Shared steps -----------------------------------------------------------

void TrazelScript::penAndDepth(const QVariantMap &obj, const char *operation) {
  // Must run before an object is created from the current attributes, or the object would miss the
  // pen and depth given in this very call. Neither is undone when the operation is refused further
  // on.
  createPen(obj, operation);
  setDepth(obj, operation);
}

// The text is appended to whatever comment the new object already carries; a missing or empty
// "comment" leaves that as it is.
void TrazelScript::takeComment(const QVariantMap &obj, FigObject *object) {
  const QString comment = obj.value(QStringLiteral("comment")).toString();
  if (!comment.isEmpty())
    object->comment += comment;
}

// Returns true when neither arrow is given, so false always means a refused arrow. The backward
// end is handled first: if the forward one then fails, the backward arrow is already attached and
// its signal sent, so the caller must give up the object, whose unique_ptr deletes it.
bool TrazelScript::takeArrows(const QVariantMap &obj, FigObject *object, const char *operation) {
  const struct {
    const char *key;
    bool forward;
  } ends[] = {{"backwardArrow", false}, {"forwardArrow", true}};
  for (const auto &end : ends) {
    const QString key = QLatin1String(end.key);
    if (!isGiven(obj, key))
      continue;
    std::unique_ptr<FigArrow> arrow = createArrow(obj.value(key).toMap(), operation, key);
    if (!arrow)
      return false;
    // Taken while arrow still owns the arrowhead, since release() below leaves it null.
    const int index = arrowheadIndex(arrow->type, arrow->style);
    FigArrow *&slot = end.forward ? object->forwardArrow : object->backwardArrow;
    // An object made from the current attributes may come with an arrow at this end; it is deleted
    // before its pointer is overwritten. Deleting null does nothing.
    delete slot;
    slot = arrow.release();
    if (end.forward)
      emit forwArrowChanged(index);
    else
      emit backArrowChanged(index);
  }
  return true;
}

// Takes over an object that is finished: points, arrows and comment must be in place, as executing
// the action adds it to the working root. Callers pass release() so that their unique_ptr no
// longer deletes it. The action is executed first and then queued, which makes each drawn object
// one undo step, and last the object is offered to the compound.
void TrazelScript::commit(FigObject *object) {
  object->marked = getCurrentDefaultMarker();
  auto *action = new AddAction(object, figContext->getWorkingRoot());
  action->execute(figContext);
  figContext->undoQueue.addAction(action);
  addToCompound(object);
}

// ---- Polylines and splines --------------------------------------------------

void TrazelScript::drawPolyline(const QVariantMap &obj) {
  QLOG_DEBUG() << "drawPolyline";
  const QVariantList list = listOf(obj.value(QStringLiteral("points")));
  // Leaves before penAndDepth, so a call without points does not change the pen or depth for later
  // calls.
  if (list.isEmpty())
    return;
  penAndDepth(obj, "drawPolyline");
  Chain chain;
  if (!readPoints(*this, list, "drawPolyline", &chain) || chain.count == 0)
    return;
  // A single point cannot be closed: one point with closed set to true becomes a T_POLYLINE, not a
  // T_POLYGON.
  const bool closed = obj.value(QStringLiteral("closed")).toBool() && chain.count > 1;
  const int count = chain.count;
  std::unique_ptr<FigLine> line(
      createLineFromCurrentAttrs(figContext, closed ? T_POLYGON : T_POLYLINE, chain.release()));
  takeComment(obj, line.get());
  // Arrows belong to open lines of two or more points. For others the test stops before
  // takeArrows, so an arrow given there is not read and cannot refuse the line.
  if (!closed && count > 1 && !takeArrows(obj, line.get(), "drawPolyline"))
    return;
  commit(line.release());
}

void TrazelScript::drawSpline(const QVariantMap &obj) {
  QLOG_DEBUG() << "drawSpline";
  const QVariantList list = listOf(obj.value(QStringLiteral("points")));
  if (list.isEmpty())
    return;
  penAndDepth(obj, "drawSpline");
  Chain chain;
  if (!readPoints(*this, list, "drawSpline", &chain))
    return;
  const bool closed = obj.value(QStringLiteral("closed")).toBool();
  QString type = obj.value(QStringLiteral("type")).toString();
  const bool approximating =
      type == QLatin1String("approximated") || type == QLatin1String("approx");
  // An unknown name does not stop the drawing: it is reported, approximating stays false, and the
  // spline is drawn as interpolated, just as when no type is given.
  if (!approximating && type != QLatin1String("interpolated") && type != QLatin1String("interp")) {
    if (isGiven(obj, QStringLiteral("type")))
      reportChanged(ValuePlace{"drawSpline", {QStringLiteral("type")}},
                    obj.value(QStringLiteral("type")), QStringLiteral("\"interpolated\""),
                    QStringLiteral("no spline type of that name"));
    else
      QLOG_INFO() << "using default spline type:"
                  << "interpolated";
  }
  // The spline painter needs two points, three for a closed spline.
  if (chain.count < (closed ? 3 : 2))
    return;
  // For example "approx" with closed set gives T_CLOSED_APPROX, and an absent type without closed
  // gives T_OPEN_INTERP.
  const int subType = approximating ? (closed ? T_CLOSED_APPROX : T_OPEN_APPROX)
                                    : (closed ? T_CLOSED_INTERP : T_OPEN_INTERP);
  std::unique_ptr<FigSpline> spline(
      createSplineFromCurrentAttrs(figContext, subType, chain.release()));
  // Works on the spline's points, so it has to follow the hand-over of the chain.
  make_sfactors(spline.get());
  takeComment(obj, spline.get());
  if (!takeArrows(obj, spline.get(), "drawSpline"))
    return;
  commit(spline.release());
}

// ---- Rectangles and regular polygons ----------------------------------------

void TrazelScript::drawRectangle(const QVariantMap &obj) {
  QLOG_DEBUG() << "drawRectangle";
  penAndDepth(obj, "drawRectangle");
  // Corner type and radius are sent out before the box is created from the current attributes;
  // sent later, they could not affect this box.
  if (isGiven(obj, QStringLiteral("cornerType"))) {
    const QString name = obj.value(QStringLiteral("cornerType")).toString();
    QLOG_DEBUG() << "cornerType" << name;
    emit boxTypeChanged(namedCode(cornerTypeMap, name,
                                  ValuePlace{"drawRectangle", {QStringLiteral("cornerType")}},
                                  "corner type"));
  }
  if (isGiven(obj, QStringLiteral("cornerRadius"))) {
    const QVariant given = obj.value(QStringLiteral("cornerRadius"));
    int radius = 0;
    if (!intOf(given, &radius)) {
      QLOG_ERROR() << "drawRectangle refused: not a finite number in"
                   << QStringLiteral("cornerRadius");
      return;
    }
    QLOG_DEBUG() << "cornerRadius" << radius;
    emit boxCornerRadiusChanged(
        heldWithin(radius, 0, MAX_CORNER_RADIUS,
                   ValuePlace{"drawRectangle", {QStringLiteral("cornerRadius")}}, given));
  }
  std::unique_ptr<FigLine> box(createBoxFromCurrentAttrs(figContext));
  takeComment(obj, box.get());
  // p1 and p2 are opposite corners, and both are required. Returning here deletes the box, but the
  // corner settings already sent stay sent.
  QPoint a, c;
  if (getPoint(obj.value(QStringLiteral("p1")), "drawRectangle", QStringLiteral("p1"), &a) !=
          PointRead::Ok ||
      getPoint(obj.value(QStringLiteral("p2")), "drawRectangle", QStringLiteral("p2"), &c) !=
          PointRead::Ok)
    return;
  Chain chain;
  for (const QPoint &p : boxCorners(a, c))
    chain.add(p);
  // The box was created without this outline, so the chain is attached by hand and its points are
  // given their owner before commit.
  box->points = chain.release();
  setOwners(box.get(), box.get());
  commit(box.release());
}

void TrazelScript::drawRegularPolygon(const QVariantMap &obj) {
  QLOG_DEBUG() << "drawRegPolygon";
  penAndDepth(obj, "drawRegPolygon");
  std::unique_ptr<FigLine> polygon(createRegpolyFromCurrentAttrs(figContext));
  takeComment(obj, polygon.get());
  if (isGiven(obj, QStringLiteral("sides"))) {
    int sides = 0;
    intOf(obj.value(QStringLiteral("sides")), &sides);
    QLOG_DEBUG() << "sides" << sides;
    if (sides < MIN_SIDES) {
      QLOG_ERROR() << "regular polygon must have at least 3 sides";
      return;
    }
    if (sides > MAX_SIDES) {
      QLOG_ERROR() << "regular polygon must have at most 200 sides";
      return;
    }
    // calculateRepolyPoints below is passed the centre, radius and angle but no number of sides,
    // so the number has to be announced before the corners are worked out. It stays announced if
    // the centre or radius is then refused.
    emit numSidesChanged(sides);
  }
  QPoint centre;
  if (getPoint(obj.value(QStringLiteral("center")), "drawRegPolygon", QStringLiteral("center"),
               &centre) != PointRead::Ok)
    return;
  if (!isGiven(obj, QStringLiteral("radius"))) {
    QLOG_ERROR() << "regular polygon must have a radius";
    return;
  }
  double radius = 0.0, angle = 0.0;
  // The radius is required, while the angle stays 0 unless given; a given angle that cannot be
  // read refuses the polygon.
  if (!finiteKey(obj, QStringLiteral("radius"), "drawRegPolygon", &radius) ||
      (isGiven(obj, QStringLiteral("angle")) &&
       !finiteKey(obj, QStringLiteral("angle"), "drawRegPolygon", &angle)))
    return;
  // A negative radius is let through, and its corners lie as far from the centre as those of the
  // positive one, so the reach is checked by size: -500 is tested as 500.
  if (!withinFigure(centre, std::fabs(radius))) {
    QLOG_ERROR() << "drawRegPolygon refused: the polygon reaches beyond the figure's coordinates";
    return;
  }
  QLOG_DEBUG() << "radius" << radius << "angle" << angle;
  polygon->points = calculateRepolyPoints(centre.x(), centre.y(), radius, degreesToRadians(angle));
  // Without corners there is nothing to draw; the polygon is deleted and no undo step is made.
  if (!polygon->points)
    return;
  setOwners(polygon.get(), polygon.get());
  commit(polygon.release());
}
