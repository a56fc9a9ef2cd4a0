// The drawing operations of circles, ellipses, arcs, texts and pictures.
#include "scripting/TrazelScript.h"

#include "fig/f_picobj.h"
#include "fig/fontMetrics.h"
#include "model/FigContext.h"
#include "model/FigObjects.h"
#include "model/geom_helpers.h"
#include "model/logging.h"
#include "model/u_free.h"
#include "model/u_list.h"
#include "modes/d_arc.h"
#include "modes/d_ellipse.h"
#include "modes/d_picbox.h"
#include "modes/d_text.h"
#include "scripting/nameTables.h"
#include "scripting/scriptGeometry.h"

#include <QFileInfo>

#include <algorithm>
#include <cmath>
#include <memory>

namespace {
// The sizes the text page accepts.
constexpr int MIN_FONT_SIZE = 1;
constexpr int MAX_FONT_SIZE = 9999;
// A picture without a second corner that is to take its image's size starts
// this far from the first.
constexpr int PICTURE_START_SIZE = 1000;
// The arc page's types: open and pie wedge.
constexpr int LAST_ARC_TYPE = 1;

// An angle in whole degrees as the pages hold it, from 0 to 359: -30 is the
// same direction as 330, and the pages would hold it to 0.
int turnedIntoCircle(int degrees) {
  // In C++ the remainder keeps the sign of the left operand, so one % is not enough: -30 % 360 is
  // -30, adding 360 gives 330, and the second % leaves it. For 390 the steps are 30, 390 and 30
  // again; for 720 they are 0, 360 and 0.
  return ((degrees % 360) + 360) % 360;
}

// Changes the coordinates alone and leaves the point's other fields untouched.
void setPoint(FigPoint *point, int x, int y) {
  point->x = x;
  point->y = y;
}

// A radius key that must be a finite number greater than 0 whose circle
// stays within the figure; false, with the line `missing` or an error line
// naming the key, when it is not.
bool readRadius(const QVariantMap &obj, const QString &key, const QPoint &centre,
                const char *operation, const char *missing, double *out) {
  // The checks run from absent to unreadable to not positive to too large, and the first that
  // fails writes the one error line. The line `missing` serves both an absent radius and one of 0
  // or less. *out may already be written when false is returned, so callers use it only after
  // true.
  if (!isGiven(obj, key)) {
    QLOG_ERROR() << missing;
    return false;
  }
  if (!realOf(obj.value(key), out)) {
    QLOG_ERROR() << operation << "refused: not a finite number in" << key;
    return false;
  }
  if (!(*out > 0.0)) {
    QLOG_ERROR() << missing;
    return false;
  }
  if (!withinFigure(centre, *out)) {
    QLOG_ERROR() << operation << "refused: the shape reaches beyond the figure's coordinates in"
                 << key;
    return false;
  }
  return true;
}
} // namespace

// ---- Circles and ellipses ---------------------------------------------------

void TrazelScript::drawCircle(const QVariantMap &obj) {
  QLOG_DEBUG() << "drawCircle";
  penAndDepth(obj, "drawCircle");
  // Held by a unique_ptr until commit, so each early return below deletes the unfinished circle
  // and the figure stays unchanged.
  std::unique_ptr<FigEllipse> circle(createEllipseFromCurrentAttrs(figContext));
  takeComment(obj, circle.get());
  QPoint c;
  if (getPoint(obj.value(QStringLiteral("center")), "drawCircle", QStringLiteral("center"), &c) !=
      PointRead::Ok)
    return;
  double radius = 0.0;
  if (!readRadius(obj, QStringLiteral("radius"), c, "drawCircle", "a circle must have a radius > 0",
                  &radius))
    return;
  // The fraction is cut off, not rounded: with the centre at x 100 and a radius of 250.7, both
  // radii become 250 and the end point lies at x 350.
  const int r = int(radius);
  circle->subType = T_CIRCLE_BY_RAD;
  // Clears whatever angle the current attributes gave the new object.
  circle->angle = 0.0f;
  setPoint(&circle->center, c.x(), c.y());
  setPoint(&circle->radii, r, r);
  // For a circle given by its radius, start is the centre and end is the point on the rim straight
  // to the side in x.
  setPoint(&circle->start, c.x(), c.y());
  setPoint(&circle->end, int(c.x() + radius), c.y());
  commit(circle.release());
}

void TrazelScript::drawEllipse(const QVariantMap &obj) {
  QLOG_DEBUG() << "drawEllipse";
  penAndDepth(obj, "drawEllipse");
  std::unique_ptr<FigEllipse> ellipse(createEllipseFromCurrentAttrs(figContext));
  takeComment(obj, ellipse.get());
  QPoint c;
  if (getPoint(obj.value(QStringLiteral("center")), "drawEllipse", QStringLiteral("center"), &c) !=
      PointRead::Ok)
    return;
  const char *missing = "an ellipse must have a radius > 0";
  double rx = 0.0, ry = 0.0;
  // radiusy is read only once radiusx is accepted, so two bad radii produce one error line.
  if (!readRadius(obj, QStringLiteral("radiusx"), c, "drawEllipse", missing, &rx) ||
      !readRadius(obj, QStringLiteral("radiusy"), c, "drawEllipse", missing, &ry))
    return;
  // Stays 0 when no angle is given, and is stored below either way, replacing the angle the
  // ellipse was created with.
  float angle = 0.0f;
  if (isGiven(obj, QStringLiteral("angle"))) {
    double degrees = 0.0;
    if (!realOf(obj.value(QStringLiteral("angle")), &degrees)) {
      QLOG_ERROR() << "drawEllipse refused: not a finite number in" << QStringLiteral("angle");
      return;
    }
    // The ellipse keeps the angle in radians with its fraction, while the page is sent whole
    // degrees within the circle: -30 is stored as about -0.524 and announced as 330. The ellipse
    // already exists at this point, so the signal alone would not be enough to turn it.
    angle = float(degreesToRadians(degrees));
    int whole = 0;
    intOf(obj.value(QStringLiteral("angle")), &whole);
    emit ellipseAngleChanged(turnedIntoCircle(whole));
  }
  ellipse->subType = T_ELLIPSE_BY_RAD;
  setPoint(&ellipse->center, c.x(), c.y());
  setPoint(&ellipse->radii, int(rx), int(ry));
  setPoint(&ellipse->start, c.x(), c.y());
  setPoint(&ellipse->end, int(c.x() + rx), c.y());
  ellipse->angle = angle;
  commit(ellipse.release());
}

// ---- Arcs -------------------------------------------------------------------

void TrazelScript::drawArc(const QVariantMap &obj) {
  QLOG_DEBUG() << "drawArc";
  penAndDepth(obj, "drawArc");
  if (isGiven(obj, QStringLiteral("type"))) {
    const QString name = obj.value(QStringLiteral("type")).toString();
    QLOG_DEBUG() << "type" << name;
    const ValuePlace place{"drawArc", {QStringLiteral("type")}};
    // A type beyond the last drawable one is reported but does not stop the operation: no signal
    // is sent, and the arc is created from the attributes as they stand.
    const int type = namedCode(arcTypeMap, name, place, "arc type");
    // Arcs are open or pie wedges; the arc page offers no other kind.
    if (type > LAST_ARC_TYPE)
      reportRefused(place, QStringLiteral("the arc type %1 is not drawn").arg(shownValue(name)));
    else
      emit arcTypeChanged(type);
  }
  std::unique_ptr<FigArc> arc(createArcFromCurrentAttrs(figContext));
  takeComment(obj, arc.get());
  QPoint p[3];
  const QString keys[3] = {QStringLiteral("p1"), QStringLiteral("p2"), QStringLiteral("p3")};
  // All three points are required, and reading stops at the first that is absent or refused.
  for (int i = 0; i < 3; ++i)
    if (getPoint(obj.value(keys[i]), "drawArc", keys[i], &p[i]) != PointRead::Ok)
      return;
  const FigPoint a(p[0].x(), p[0].y()), b(p[1].x(), p[1].y()), c(p[2].x(), p[2].y());
  float cx = 0.0f, cy = 0.0f;
  // Three points on no circle make no arc.
  if (!compute_arccenter(a, b, c, &cx, &cy))
    return;
  // The centre is kept as computed, in floating point, while the three points keep the script's
  // whole coordinates.
  arc->centerX = cx;
  arc->centerY = cy;
  for (int i = 0; i < 3; ++i)
    setPoint(&arc->point[i], p[i].x(), p[i].y());
  // Depends on the order of the points: the arc starts at p1, passes through p2 and ends at p3,
  // and the direction says which way round that is.
  arc->direction = compute_direction(a, b, c) ? 1 : 0;
  // Done last, so arrow signals are sent only for an arc whose points and centre are already
  // accepted.
  if (!takeArrows(obj, arc.get(), "drawArc"))
    return;
  commit(arc.release());
}

// ---- Texts ------------------------------------------------------------------

void TrazelScript::drawText(const QVariantMap &obj) {
  QLOG_DEBUG() << "drawText";
  penAndDepth(obj, "drawText");
  const QString text = obj.value(QStringLiteral("text")).toString();
  QLOG_DEBUG() << "text" << text;
  if (isGiven(obj, QStringLiteral("font"))) {
    const QString name = obj.value(QStringLiteral("font")).toString();
    QLOG_DEBUG() << "font" << name;
    // -1 means not found, and also keeps the loop going; the first name that matches, upper or
    // lower case alike, ends it. An unknown font is only reported, and the text is drawn with the
    // font in force.
    int font = -1;
    for (int i = 0; i < FONTMAP_COUNT && font < 0; ++i)
      if (name.compare(fontmapQt[i].psName, Qt::CaseInsensitive) == 0)
        font = i;
    if (font >= 0)
      emit psFontChanged(font);
    else
      reportRefused(ValuePlace{"drawText", {QStringLiteral("font")}},
                    QStringLiteral("no PostScript font %1").arg(shownValue(name)));
  }
  // Shared by the size and the angle below; each reads its own key into it before using it.
  int value = 0;
  if (isGiven(obj, QStringLiteral("fontSize"))) {
    const QVariant given = obj.value(QStringLiteral("fontSize"));
    if (!intOf(given, &value)) {
      QLOG_ERROR() << "drawText refused: not a finite number in" << QStringLiteral("fontSize");
      return;
    }
    // A readable size outside 1 to 9999 does not refuse the text, unlike one that is no finite
    // number: it goes through heldWithin together with the value the script gave.
    emit fontSizeChanged(heldWithin(value, MIN_FONT_SIZE, MAX_FONT_SIZE,
                                    ValuePlace{"drawText", {QStringLiteral("fontSize")}}, given));
  }
  if (isGiven(obj, QStringLiteral("angle"))) {
    if (!intOf(obj.value(QStringLiteral("angle")), &value)) {
      QLOG_ERROR() << "drawText refused: not a finite number in" << QStringLiteral("angle");
      return;
    }
    // Whole degrees from 0 to 359, so -90 is sent as 270.
    emit textAngleChanged(turnedIntoCircle(value));
  }
  if (isGiven(obj, QStringLiteral("alignment")))
    emit textAlignChanged(namedCode(textAlignMap, obj.value(QStringLiteral("alignment")).toString(),
                                    ValuePlace{"drawText", {QStringLiteral("alignment")}},
                                    "alignment"));
  if (isGiven(obj, QStringLiteral("rigid")))
    emit textRigidChanged(obj.value(QStringLiteral("rigid")).toBool());
  if (isGiven(obj, QStringLiteral("latex")))
    emit textSpecialChanged(obj.value(QStringLiteral("latex")).toBool());
  // Read after the settings above, so a refused base draws no text, yet the font, size and other
  // settings already sent remain for later texts.
  QPoint base;
  if (getPoint(obj.value(QStringLiteral("base")), "drawText", QStringLiteral("base"), &base) !=
      PointRead::Ok)
    return;
  // Has to come after all the signals above, as the label takes its looks from the current
  // attributes.
  std::unique_ptr<FigText> label(createTextFromCurrentAttrs(figContext, text, base.x(), base.y()));
  takeComment(obj, label.get());
  commit(label.release());
}

// ---- Pictures ---------------------------------------------------------------

void TrazelScript::drawPicture(const QVariantMap &obj) {
  QLOG_DEBUG() << "drawPicture";
  const QString fileName = obj.value(QStringLiteral("fileName")).toString();
  // Checked before anything is set, so a skipped picture does not change the depth either.
  if (fileName.isEmpty()) {
    QLOG_INFO() << "Skipping picture with empty filename";
    return;
  }
  // Only the depth is taken here; a picture call does not read pen settings.
  setDepth(obj, "drawPicture");
  const bool originalRatio = obj.value(QStringLiteral("useOriginalRatio")).toBool();
  std::unique_ptr<FigLine> picture(createPicFromCurrentAttrs(figContext));
  takeComment(obj, picture.get());
  // The flips are read and change nothing: the box's corners say how the
  // picture lies.
  if (isGiven(obj, QStringLiteral("flippedX"))) {
    QLOG_DEBUG() << "flippedX" << obj.value(QStringLiteral("flippedX")).toBool();
  }
  if (isGiven(obj, QStringLiteral("flippedY"))) {
    QLOG_DEBUG() << "flippedY" << obj.value(QStringLiteral("flippedY")).toBool();
  }
  QPoint a, c;
  if (getPoint(obj.value(QStringLiteral("p1")), "drawPicture", QStringLiteral("p1"), &a) !=
      PointRead::Ok)
    return;
  const PointRead second =
      getPoint(obj.value(QStringLiteral("p2")), "drawPicture", QStringLiteral("p2"), &c);
  // p2 may be left out only when the image's own ratio is wanted, because the size then comes from
  // the image. A p2 that is given but refused ends the operation in both cases.
  if (second == PointRead::Absent && originalRatio) {
    // The point one unit further in x and y only gives the direction in which the box opens: p1 at
    // (200, 300) is paired with (201, 301), and the starting size of 1000 by 1000 is laid out that
    // way.
    if (!sizedCorner(a, a + QPoint(1, 1), QSize(PICTURE_START_SIZE, PICTURE_START_SIZE), &c)) {
      QLOG_ERROR() << "drawPicture refused: bad coordinate in" << QStringLiteral("p1");
      return;
    }
  } else if (second != PointRead::Ok) {
    return;
  }
  float scale = 1.0f;
  // Without useOriginalRatio the box alone sets the size, so a given scale is not even read. The
  // limit applies to both signs, and exactly 1e6 still passes.
  if (originalRatio && isGiven(obj, QStringLiteral("scale"))) {
    double s = 0.0;
    if (!realOf(obj.value(QStringLiteral("scale")), &s) || std::fabs(s) > 1e6) {
      QLOG_ERROR() << "drawPicture refused: bad value in" << QStringLiteral("scale");
      return;
    }
    scale = float(s);
  }
  // Set when p2 lies beyond p1 on one axis but before it on the other. From (0, 0) to (100, 50)
  // both comparisons are false, giving 0; to (100, -50) they differ, giving 1; to (-100, -50) both
  // are true, giving 0 again.
  picture->pic->flipped = ((a.x() > c.x()) != (a.y() > c.y())) ? 1 : 0;
  // Kept absolute: the figure opened again later finds the picture wherever
  // the script ran from.
  picture->pic->fileName = QFileInfo(fileName).absoluteFilePath();
  // Replaces the outline, so it can be called again once the final size is known. The old points
  // are freed first, and the new chain starts from a null last; each point is given the picture as
  // owner here, as the box is built without setOwners.
  auto setBox = [&picture](const QPoint &from, const QPoint &to) {
    free_points(picture->points);
    picture->points = nullptr;
    FigPoint *last = nullptr;
    for (const QPoint &p : boxCorners(from, to)) {
      FigPoint *point = append_point(p.x(), p.y(), &last);
      point->owner = picture.get();
      if (!picture->points)
        picture->points = point;
    }
  };
  setBox(a, c);
  // Must precede the sizing below, which uses the image width and height found in pic. It runs
  // with the first box already in place.
  read_picobj(figContext, picture.get(), picture->pic);
  if (originalRatio) {
    // Sized before it enters the figure: one undo step takes it out again.
    QSize size;
    QPoint corner;
    // Image size, scale and the figure's pixels per inch give the size of the box. p1 stays where
    // it is, and c now only tells towards which side the box extends. If either step fails, the
    // picture is deleted without entering the figure.
    if (!pictureSize(picture->pic->imageWidth, picture->pic->imageHeight, scale,
                     figContext->pixPerInchX, figContext->pixPerInchY, &size) ||
        !sizedCorner(a, c, size, &corner)) {
      QLOG_ERROR() << "drawPicture refused: the picture reaches beyond the figure's coordinates";
      return;
    }
    // The second box replaces the first, so a given p2 does not fix the far corner when the
    // original ratio is used.
    setBox(a, corner);
  }
  commit(picture.release());
}
