/*
 * Turns pointer positions and object sizes into panel texts, and computes page sizes and scroll
 * offsets. Lengths come in FIG units and are divided by the scale of a Unit, centimetres or
 * inches, just before formatting. The measures for a running gesture also depend on shared editing
 * state such as action_on, cur_command, last_edited_point and moved_pos, which must be current
 * when printCoords runs. The scroll functions take resolution and view size from the context.
 */
#include "app/coords.h"

#include "app/QTChildFrm.h"
#include "fig/paper.h"
#include "model/FigContext.h"
#include "model/gfx_math.h"
#include "modes/mode.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <utility>

namespace {

// Lengths in the unit of the document.
struct Unit {
  double scale; // FIG units per unit
  const char *name;
};

Unit unitOf(bool metric) {
  return metric ? Unit{FIG_UNITS_PER_CM, "cm"} : Unit{FIG_UNITS_PER_INCH, "in"};
}

// Differences are taken as int and narrowed to float, which is exact up to 16777216, then squared
// in double so that the squares cannot overflow.
double distance(int x1, int y1, int x2, int y2) {
  const double dx = static_cast<float>(x2 - x1);
  const double dy = static_cast<float>(y2 - y1);
  return std::sqrt(dx * dx + dy * dy);
}

QString measure(const char *label, double figUnits, const Unit &unit) {
  return QStringLiteral("%1=%2").arg(QLatin1String(label),
                                     formatMeasure(figUnits / unit.scale, unit.name));
}

// Distances to the neighbours of a moved or inserted polyline point, the one
// further left on screen labelled "left".
void neighbourMeasures(int x, int y, const Unit &unit, QString *measure1, QString *measure2) {
  // Either neighbour may be null; then only the other one's measure is written. The labels follow
  // the x positions, not the variable names: with left_point at x 900 and right_point at x 300,
  // left_point's distance goes to measure2 as "right".
  if (left_point) {
    const QString text = QStringLiteral("%1=%2");
    const bool isRight = right_point && left_point->x >= right_point->x;
    const QString value =
        formatMeasure(distance(left_point->x, left_point->y, x, y) / unit.scale, unit.name);
    if (isRight)
      *measure2 = text.arg(QLatin1String("right"), value);
    else
      *measure1 = text.arg(QLatin1String("left"), value);
  }
  if (right_point) {
    const QString text = QStringLiteral("%1=%2");
    const bool isLeft = left_point && right_point->x < left_point->x;
    const QString value =
        formatMeasure(distance(right_point->x, right_point->y, x, y) / unit.scale, unit.name);
    if (isLeft)
      *measure1 = text.arg(QLatin1String("left"), value);
    else
      *measure2 = text.arg(QLatin1String("right"), value);
  }
}

// Gives the size the box would have with the dragged corner at (x, y). The stored size belongs to
// the pointer at (fix_x, fix_y), and the pointer's travel from there is added or subtracted
// depending on the corner's side. With width 1200, fix_x 600 and x 500, a left corner gives 1300
// and a right corner 1100.
void boxMeasures(FigLine *box, int x, int y, const Unit &unit, QString *measure1,
                 QString *measure2) {
  if (!box->points)
    return;
  const int width = box->getWidth();
  const int height = box->getHeight();
  // These stay 0 when moved_pos is none of the four corners, and the texts then show zero sizes.
  int w = 0, h = 0;
  if (moved_pos == box->getUpperLeft()) {
    w = width + fix_x - x;
    h = height + fix_y - y;
  }
  if (moved_pos == box->getUpperRight()) {
    w = width + x - fix_x;
    h = height + fix_y - y;
  }
  if (moved_pos == box->getLowerLeft()) {
    w = width + fix_x - x;
    h = height + y - fix_y;
  }
  if (moved_pos == box->getLowerRight()) {
    w = width + x - fix_x;
    h = height + y - fix_y;
  }
  *measure1 = measure("w", w, unit);
  *measure2 = measure("h", h, unit);
}

} // namespace

QString formatMeasure(double value, const char *unit) {
  // Cut to hundredths in double precision with a guard far below a
  // hundredth: 1.15 in is 114.999... hundredths in binary and must stay 1.15.
  const double scaled = value * 100.0;
  // The guard takes the value's sign so that negative values are also cut toward zero: -1.15
  // becomes -115 hundredths, while -1.159 still gives -1.15.
  const double guard = scaled >= 0.0 ? 1e-7 : -1e-7;
  const double hundredths = std::trunc(scaled + guard);
  // Six significant digits shorten large values: 1234.56 is kept, but 12345.67 reads 12345.7.
  return QStringLiteral("%1 %2").arg(QString::number(hundredths / 100.0, 'g', 6),
                                     QLatin1String(unit));
}

QString formatPosition(const char *axis, int coord, double figUnitsPerUnit, const char *unit) {
  // Multiplying by 100.0 first makes the arithmetic double, so a large coordinate cannot overflow
  // int. At 1200 units per inch, -1260 gives -105.
  const int v = round2(coord * 100.0 / figUnitsPerUnit);
  // The sign is written once in front: -105 hundredths read "-1.05".
  const int magnitude = std::abs(v);
  // Splitting the magnitude keeps the sign of values such as -5 hundredths, whose whole part is 0.
  // The fraction is padded to two digits, so 105 reads "1.05" and not "1.5".
  return QStringLiteral("%1=%2%3.%4 %5")
      .arg(QLatin1String(axis), QLatin1String(v < 0 ? "-" : ""))
      .arg(magnitude / 100)
      .arg(magnitude % 100, 2, 10, QLatin1Char('0'))
      .arg(QLatin1String(unit));
}

void printCoords(CFigContext *ctx, int x, int y, QString *xScreen, QString *xUnit, QString *yScreen,
                 QString *yUnit, QString *measure1, QString *measure2) {
  if (!ctx || !xScreen || !xUnit || !yScreen || !yUnit || !measure1 || !measure2)
    return;
  // The unit applies to the position and measure texts; the "pt" texts are zoomed pixels without
  // the scroll offset. For x = 2400 at 80 pixels per inch and zoom 0.5, that is 2400 * 80 / 1200 *
  // 0.5 = 80.
  const Unit unit = unitOf(ctx->metric);
  *xScreen = QStringLiteral("X=%1 pt").arg(
      round2(static_cast<float>(x) * ctx->pixPerInchX / 1200.0f * ctx->zoom));
  *yScreen = QStringLiteral("Y=%1 pt").arg(
      round2(static_cast<float>(y) * ctx->pixPerInchY / 1200.0f * ctx->zoom));
  *xUnit = formatPosition("X", x, unit.scale, unit.name);
  *yUnit = formatPosition("Y", y, unit.scale, unit.name);
  if (!action_on)
    return;
  // Every measure taken from p is the span between this point and the pointer.
  const FigPoint &p = last_edited_point;
  switch (cur_command) {
  case cmd::CirclyByRadius: {
    const double r = distance(p.x, p.y, x, y);
    *measure1 = measure("r", r, unit);
    *measure2 = measure("d", 2 * r, unit);
    break;
  }
  case cmd::CircleByDiameter: {
    const double d = distance(p.x, p.y, x, y);
    *measure1 = measure("r", d / 2, unit);
    *measure2 = measure("d", d, unit);
    break;
  }
  // The first measure is the horizontal extent and the second the vertical one, each made positive
  // so the drag direction does not matter.
  case cmd::EllipseByRadius:
    *measure1 = measure("r1", std::abs(p.x - x), unit);
    *measure2 = measure("r2", std::abs(y - p.y), unit);
    break;
  case cmd::EllipseByDiameter:
    *measure1 = measure("d1", std::abs(p.x - x), unit);
    *measure2 = measure("d2", std::abs(y - p.y), unit);
    break;
  case cmd::Polyline:
  case cmd::ApproxSpline:
  case cmd::ClosedApproxSpline:
  case cmd::InterpSpline:
  case cmd::ClosedInterpSpline:
    *measure1 = measure("l", distance(p.x, p.y, x, y), unit);
    break;
  case cmd::Box:
  case cmd::PicObj:
    *measure1 = measure("w", std::abs(p.x - x), unit);
    *measure2 = measure("h", std::abs(y - p.y), unit);
    break;
  case cmd::MovePoint:
  case cmd::AddPoint: {
    FigObject *object = ctx->curObject;
    // This test must come before the cast, since curObject can be null or another kind of object.
    if (!object || object->objectType != O_POLYLINE)
      break;
    auto *line = static_cast<FigLine *>(object);
    if (line->subType == T_POLYLINE || line->subType == T_POLYGON)
      neighbourMeasures(x, y, unit, measure1, measure2);
    else if (line->subType == T_BOX || line->subType == T_ARCBOX || line->subType == T_PICTURE)
      boxMeasures(line, x, y, unit, measure1, measure2);
    break;
  }
  default:
    break;
  }
}

// Clears both texts first, unlike printCoords, so old values do not survive a null ellipse. For
// start (0, 0) and end (300, 400) the distance is 500: a circle by radius gets r from 500 and d
// from 1000, a circle by diameter gets r from 250 and d from 500.
void ellipseMeasures(bool metric, FigEllipse *ellipse, QString *measure1, QString *measure2) {
  *measure1 = QString();
  *measure2 = QString();
  if (!ellipse)
    return;
  const Unit unit = unitOf(metric);
  const FigPoint &s = ellipse->start;
  const FigPoint &e = ellipse->end;
  switch (ellipse->subType) {
  case T_CIRCLE_BY_RAD: {
    const double r = distance(s.x, s.y, e.x, e.y);
    *measure1 = measure("r", r, unit);
    *measure2 = measure("d", 2 * r, unit);
    break;
  }
  case T_CIRCLE_BY_DIA: {
    const double d = distance(s.x, s.y, e.x, e.y);
    *measure1 = measure("r", d / 2, unit);
    *measure2 = measure("d", d, unit);
    break;
  }
  case T_ELLIPSE_BY_RAD:
    *measure1 = measure("r1", std::abs(s.x - e.x), unit);
    *measure2 = measure("r2", std::abs(s.y - e.y), unit);
    break;
  case T_ELLIPSE_BY_DIA:
    *measure1 = measure("d1", std::abs(s.x - e.x), unit);
    *measure2 = measure("d2", std::abs(s.y - e.y), unit);
    break;
  default:
    break;
  }
}

// Without a context the two outputs are left unwritten, so a caller must not read them then.
float getPagesizes(CFigContext *ctx, float *width, float *height) {
  if (!ctx)
    return 0.0f;
  int w = 0, h = 0;
  getPagesizesPixels1200(ctx, &w, &h);
  // The paper's real size: rounding to whole centimetres would put an A4
  // page (21.0 x 29.7 cm) 3 mm off.
  *width = static_cast<float>(w / FIG_UNITS_PER_CM);
  *height = static_cast<float>(h / FIG_UNITS_PER_CM);
  return *height;
}

void getPagesizesPixels1200(CFigContext *ctx, int *width, int *height) {
  if (!ctx)
    return;
  // A paper index outside the table falls back to A4 instead of reading past the array.
  const int index =
      ctx->paperIndex >= 0 && ctx->paperIndex < PAPER_SIZE_COUNT ? ctx->paperIndex : PAPER_A4;
  *width = paper_sizes[index].width;
  *height = paper_sizes[index].height;
  if (ctx->landscape)
    std::swap(*width, *height);
}

namespace {
// A context without a window counts as a view of size 0, so the centring functions then work on
// the view's top left corner.
void viewSize(CFigContext *ctx, int *w, int *h) {
  *w = ctx->frame ? ctx->frame->effectiveWidth() : 0;
  *h = ctx->frame ? ctx->frame->effectiveHeight() : 0;
}
} // namespace

namespace {
// Truncation toward zero kept inside the int range (NaN gives 0), so that a
// far-away point or a tiny zoom cannot overflow.
int truncToInt(double value) {
  if (!(value == value))
    return 0;
  // The bounds lie inside the int range, whose top is 2147483647; casting a double beyond that
  // range is undefined behaviour.
  return static_cast<int>(std::clamp(value, -2.0e9, 2.0e9));
}
} // namespace

// Subtracts half the view, in FIG units, from the point and converts the result to pixels. With a
// view 800 wide, 80 pixels per inch and zoom 2, one pixel is 15 units before zoom: hw is 800 / 2 *
// 15 = 6000, x = 6000 leaves 3000, and the shift is 3000 / 15 * 2 = 400. Both zoom and ctx->zoom
// are used, so they must agree.
void getShift4Centering(CFigContext *ctx, int *shiftX, int *shiftY, int x, int y, float zoom) {
  if (!ctx)
    return;
  // Written as a negated comparison so that a NaN zoom is caught as well.
  if (!(zoom > 0.0f) || !(ctx->zoom > 0.0f)) {
    *shiftX = *shiftY = 0;
    return;
  }
  int vw = 0, vh = 0;
  viewSize(ctx, &vw, &vh);
  const float unitX = 1200.0f / ctx->pixPerInchX;
  const float unitY = 1200.0f / ctx->pixPerInchY;
  const int hw = truncToInt(static_cast<float>(vw) / zoom * unitX);
  const int hh = truncToInt(static_cast<float>(vh) / zoom * unitY);
  // The subtraction runs in long long because a far-off x minus half a very wide view could
  // overflow int.
  const float cx = static_cast<float>(static_cast<long long>(x) - hw / 2);
  const float cy = static_cast<float>(static_cast<long long>(y) - hh / 2);
  *shiftX = std::max(0, round2(1.0f / unitX * ctx->zoom * cx));
  *shiftY = std::max(0, round2(1.0f / unitY * ctx->zoom * cy));
}

// Finds the FIG point at the old centre, then places it at the new centre. With a view 800 wide,
// 15 units per pixel, old shift 400 and zoom going from 1 to 2: fx is 6000, hw is 12000, the
// centre is 12000, and the new shift is 12000 * 2 / 15 - 400 = 1200.
void getShift4Centering(CFigContext *ctx, int *shiftX, int *shiftY, int oldShiftX, int oldShiftY,
                        float oldZoom, float newZoom) {
  if (!ctx)
    return;
  // Without a usable zoom there is no centre to keep.
  if (!(oldZoom > 0.0f) || !(newZoom > 0.0f)) {
    *shiftX = *shiftY = 0;
    return;
  }
  int vw = 0, vh = 0;
  viewSize(ctx, &vw, &vh);
  const float unitX = 1200.0f / ctx->pixPerInchX;
  const float unitY = 1200.0f / ctx->pixPerInchY;
  const int fx = truncToInt(static_cast<float>(oldShiftX) / oldZoom * unitX);
  const int fy = truncToInt(static_cast<float>(oldShiftY) / oldZoom * unitY);
  const int hw = truncToInt(static_cast<float>(vw) / oldZoom * unitX);
  const int hh = truncToInt(static_cast<float>(vh) / oldZoom * unitY);
  const float cx = static_cast<float>(static_cast<long long>(fx) + hw / 2);
  const float cy = static_cast<float>(static_cast<long long>(fy) + hh / 2);
  *shiftX = std::max(0, truncToInt(cx * newZoom / unitX) - vw / 2);
  *shiftY = std::max(0, truncToInt(cy * newZoom / unitY) - vh / 2);
}
