// Moving, scaling, turning and mirroring whole objects as undo steps: undo
// gives the file back byte for byte (also after many cycles) and redo the
// first result; the geometry the steps make; refused steps change nothing;
// linked points follow or stay as the move decides.

#include "drawing_fixtures.h"
#include "exact_undo.h"
#include "fig_test_util.h"

#include "edit/transformActions.h"
#include "model/ObjectFunctions.h"
#include "model/u_compound.h"
#include "model/u_flip.h"
#include "model/w_layers.h"

#include <QPoint>
#include <climits>
#include <cmath>
#include <functional>
#include <gtest/gtest.h>
#include <limits>

namespace TRAZEL_UNITY_ID {

using namespace testsupport;

namespace {

// One object of each kind at the top level and a compound holding more; a
// Latin-1 text; links from lines to a box, an ellipse, and across the
// compound's border both ways. Written by this program, so that the ids and
// links are read.
QByteArray figure() {
  return "#FIG 3.2\nLandscape\nCenter\nInches\nLetter  \n100.00\nSingle\n-2\n"
         "# Created by Trazel version 1\n"
         "1200 2\n"
         "# METADATA <id>1</id>\n"
         "2 2 0 1 0 7 50 -1 -1 0.000 0 0 -1 0 0 5\n"
         "\t 1000 1000 3000 1000 3000 2000 1000 2000 1000 1000\n"
         "# METADATA <id>2</id>\n"
         "# METADATA <link srcPointIdx=1 targetObjId=1 targetLeftPointIdx=0/>\n"
         "2 1 0 1 0 7 50 -1 -1 0.000 0 0 -1 1 0 2\n"
         "\t1 1 1.00 60.00 120.00\n"
         "\t 2000 200 2000 1000\n"
         "# METADATA <id>3</id>\n"
         "2 4 0 1 0 7 50 -1 -1 0.000 0 0 100 0 0 5\n"
         "\t 4000 1000 4500 1000 4500 1300 4000 1300 4000 1000\n"
         "# METADATA <id>4</id>\n"
         "4 0 0 50 -1 0 10 0.0000 4 135 450 1200 3000 Gr\xf6\xdf"
         "e\\001\n"
         "# METADATA <id>5</id>\n"
         "1 1 0 1 0 7 50 -1 -1 0.000 1 0.5236 2500 4000 400 200 2500 4000 2900 4000\n"
         "# METADATA <id>6</id>\n"
         "# METADATA <link srcPointIdx=0 targetObjId=5 targetLeftPointIdx=-1/>\n"
         "2 1 0 1 0 7 50 -1 -1 0.000 0 0 -1 0 0 2\n"
         "\t 2846 4200 3600 4600\n"
         "# METADATA <id>7</id>\n"
         "5 1 0 1 0 7 50 -1 -1 0.000 0 1 1 0 2000.500 5000.250 1500 5000 2000 4500 2500 5000\n"
         "\t1 1 1.00 60.00 120.00\n"
         "# METADATA <id>8</id>\n"
         "3 2 0 1 0 7 50 -1 -1 0.000 0 0 0 4\n"
         "\t 1000 6000 2000 5800 3000 6000 4000 5900\n"
         "\t 0.000 -1.000 -1.000 0.000\n"
         "# METADATA <id>9</id>\n"
         "6 5000 4900 7600 7000\n"
         "# METADATA <id>91</id>\n"
         "2 2 0 1 0 7 50 -1 -1 0.000 0 0 -1 0 0 5\n"
         "\t 5000 5000 6000 5000 6000 6000 5000 6000 5000 5000\n"
         "# METADATA <id>92</id>\n"
         "# METADATA <link srcPointIdx=0 targetObjId=91 targetLeftPointIdx=1/>\n"
         "2 1 0 1 0 7 50 -1 -1 0.000 0 0 -1 0 0 2\n"
         "\t 6000 5500 7000 5500\n"
         "# METADATA <id>93</id>\n"
         "# METADATA <link srcPointIdx=1 targetObjId=1 targetLeftPointIdx=1/>\n"
         "2 1 0 1 0 7 50 -1 -1 0.000 0 0 -1 0 0 2\n"
         "\t 5200 6500 3000 1500\n"
         "# METADATA <id>94</id>\n"
         "4 0 0 50 -1 0 12 0.5236 4 135 450 5500 6800 Inside\\001\n"
         "# METADATA <id>95</id>\n"
         "2 4 0 1 0 7 50 -1 -1 0.000 0 0 50 0 0 5\n"
         "\t 6200 6200 7600 6200 7600 7000 6200 7000 6200 6200\n"
         "# METADATA <id>96</id>\n"
         "5 1 0 1 0 7 50 -1 -1 0.000 0 0 0 0 6500.000 5800.000 6200 5800 6500 5500 6800 5800\n"
         "-6\n"
         "# METADATA <id>10</id>\n"
         "# METADATA <link srcPointIdx=0 targetObjId=91 targetLeftPointIdx=2/>\n"
         "2 1 0 1 0 7 50 -1 -1 0.000 0 0 -1 0 0 2\n"
         "\t 5500 6000 5500 8000\n";
}

// The objects whose points are linked to each object of the figure, as the
// code building a step collects them.
QList<long> linkedTo(long id) {
  switch (id) {
  case 1:
    return {2, 93};
  case 5:
    return {6};
  case 9:
    return {10};
  default:
    return {};
  }
}

// Equal bytes, or the first line that differs.
::testing::AssertionResult sameFile(const QByteArray &actual, const QByteArray &expected) {
  if (actual == expected)
    return ::testing::AssertionSuccess();
  const QList<QByteArray> a = actual.split('\n'), e = expected.split('\n');
  for (qsizetype i = 0; i < std::max(a.size(), e.size()); ++i) {
    const QByteArray la = i < a.size() ? a[i] : "<end>", le = i < e.size() ? e[i] : "<end>";
    if (la != le)
      return ::testing::AssertionFailure() << "line " << i + 1 << ": \"" << la.toStdString()
                                           << "\", expected \"" << le.toStdString() << "\"";
  }
  return ::testing::AssertionFailure();
}

enum class Step { Translate, Scale, Rotate30, RotateCcw90, FlipUpDown, FlipLeftRight };

const char *stepName(Step s) {
  switch (s) {
  case Step::Translate:
    return "translate";
  case Step::Scale:
    return "scale";
  case Step::Rotate30:
    return "rotate 30";
  case Step::RotateCcw90:
    return "rotate -90";
  case Step::FlipUpDown:
    return "flip up/down";
  case Step::FlipLeftRight:
    return "flip left/right";
  }
  return "";
}

ActionItem *makeStep(Step s, CFigContext *ctx, FigObject *obj, QList<FigObject *> linked) {
  QList<FigObject *> *top = &ctx->drawing.objects;
  switch (s) {
  case Step::Translate:
    return new TranslateAction(top, obj, 130, -70, &linked);
  case Step::Scale: {
    auto *a = new ScaleAction;
    a->parentList = top;
    a->objects = {obj};
    a->sx = 0.33f;
    a->sy = 0.57f;
    a->cx = 1010;
    a->cy = 905;
    a->affected = linked;
    a->refreshObjects = linked;
    return a;
  }
  case Step::Rotate30:
  case Step::RotateCcw90: {
    auto *a = new RotateAction;
    a->parentList = top;
    a->object = obj;
    a->cx = 2017;
    a->cy = 3011;
    a->angle = s == Step::Rotate30 ? 30 : -90;
    a->refreshObjects = linked;
    return a;
  }
  case Step::FlipUpDown:
  case Step::FlipLeftRight: {
    auto *a = new FlipAction;
    a->parentList = top;
    a->object = obj;
    a->x = 2017;
    a->y = 3011;
    a->axis = s == Step::FlipUpDown ? 1 : 2;
    a->refreshObjects = linked;
    return a;
  }
  }
  return nullptr;
}

class TransformUndo : public HookedTest {};

TEST_F(TransformUndo, FileComesBackByteForByteAndRedoRepeatsTheFirstResult) {
  const long ids[] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
  const Step steps[] = {Step::Translate,   Step::Scale,      Step::Rotate30,
                        Step::RotateCcw90, Step::FlipUpDown, Step::FlipLeftRight};
  for (Step s : steps) {
    for (long id : ids) {
      SCOPED_TRACE(QStringLiteral("%1 of object %2").arg(stepName(s)).arg(id).toStdString());
      CFigContext ctx;
      ASSERT_TRUE(figtest::loadBytes(&ctx, figure()));
      QList<FigObject *> *top = &ctx.drawing.objects;
      const QByteArray before = figtest::writeBytes(&ctx, "before.fig");
      ASSERT_FALSE(before.isEmpty());
      FigObject *obj = findObjectById(top, id);
      ASSERT_NE(obj, nullptr);
      QList<FigObject *> linked;
      for (long l : linkedTo(id))
        linked << findObjectById(top, l);

      ActionItem *action = makeStep(s, &ctx, obj, linked);
      // Rounded boxes turn only by quarter turns.
      const bool refused = s == Step::Rotate30 && (id == 3 || id == 9);
      if (refused) {
        EXPECT_FALSE(action->execute(&ctx));
        EXPECT_TRUE(sameFile(figtest::writeBytes(&ctx, "refused.fig"), before));
        EXPECT_TRUE(action->undo(&ctx));
        EXPECT_TRUE(sameFile(figtest::writeBytes(&ctx, "refused.fig"), before));
        delete action;
        continue;
      }
      ASSERT_TRUE(action->execute(&ctx));
      figtest::expectExactUndo(&ctx, new QList<ActionItem *>{action}, before);
    }
  }
}

class TransformGeometry : public HookedTest {
protected:
  CFigContext ctx;
  QList<FigObject *> *top() { return &ctx.drawing.objects; }
  FigObject *add(FigObject *obj) {
    top()->append(obj);
    return obj;
  }
  bool run(ActionItem *action) {
    const bool ok = action->execute(&ctx);
    if (ok)
      ctx.undoQueue.addAction(action);
    else
      delete action;
    return ok;
  }
  RotateAction *rotation(FigObject *obj, int cx, int cy, int angle) {
    auto *a = new RotateAction;
    a->parentList = top();
    a->object = obj;
    a->cx = cx;
    a->cy = cy;
    a->angle = angle;
    return a;
  }
  FlipAction *flip(FigObject *obj, int x, int y, int axis) {
    auto *a = new FlipAction;
    a->parentList = top();
    a->object = obj;
    a->x = x;
    a->y = y;
    a->axis = axis;
    return a;
  }
  ScaleAction *scaling(FigObject *obj, float sx, float sy, int cx, int cy) {
    auto *a = new ScaleAction;
    a->parentList = top();
    a->objects = {obj};
    a->sx = sx;
    a->sy = sy;
    a->cx = cx;
    a->cy = cy;
    return a;
  }
};

TEST_F(TransformGeometry, TextTurnedCounterClockwiseFourTimesEndsAtAngleZero) {
  auto *t = static_cast<FigText *>(add(makeText(1, "A", 100, 0)));
  for (int i = 0; i < 4; ++i)
    ASSERT_TRUE(run(rotation(t, 0, 0, -90)));
  EXPECT_EQ(t->angle, 0.0f);
  EXPECT_EQ(QPoint(t->x, t->y), QPoint(100, 0));
  ctx.undoQueue.undo();
  EXPECT_FLOAT_EQ(t->angle, float(3 * M_PI / 2));
}

TEST_F(TransformGeometry, ScaledCornerRadiusAndFontSizeComeBackOnUndo) {
  struct Case {
    const char *name;
    int w, h;
    int radiusAfter;
  };
  const Case cases[] = {{"500 x 300", 500, 300, 10}, {"100 x 60, clamped", 100, 60, 3}};
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    FigLine *box = makeBox(1, 0, 0, c.w, c.h);
    box->subType = T_ARCBOX;
    box->radius = 100;
    add(box);
    ASSERT_TRUE(run(scaling(box, 0.1f, 0.1f, 0, 0)));
    EXPECT_EQ(box->radius, c.radiusAfter);
    ctx.undoQueue.undo();
    EXPECT_EQ(box->radius, 100);
    EXPECT_EQ(pointsOf(box), (QList<QPoint>{{0, 0}, {c.w, 0}, {c.w, c.h}, {0, c.h}, {0, 0}}));
  }
  auto *t = static_cast<FigText *>(add(makeText(2, "Text", 100, 100)));
  t->fontSize = 10;
  ASSERT_TRUE(run(scaling(t, 0.33f, 0.33f, 0, 0)));
  EXPECT_EQ(t->fontSize, 3);
  ctx.undoQueue.undo();
  EXPECT_EQ(t->fontSize, 10);
  ctx.undoQueue.redo();
  EXPECT_EQ(t->fontSize, 3);
}

TEST_F(TransformGeometry, MirroringTable) {
  // An arc reverses its direction.
  auto *arc = static_cast<FigArc *>(add(makeArc(1)));
  arc->direction = 1;
  ASSERT_TRUE(run(flip(arc, 100, 0, FLIP_LEFT_RIGHT)));
  EXPECT_EQ(arc->direction, 0);
  EXPECT_EQ(QPoint(arc->point[0].x, arc->point[0].y), QPoint(200, 100));

  // About y 500: 300 goes to 700, x unchanged.
  FigLine *line = makeLine(2, T_POLYLINE, {{10, 300}, {40, 500}, {70, 900}});
  add(line);
  ASSERT_TRUE(run(flip(line, 0, 500, FLIP_UP_DOWN)));
  EXPECT_EQ(pointsOf(line), (QList<QPoint>{{10, 700}, {40, 500}, {70, 100}}));

  // An ellipse at 30 degrees mirrored left/right lies at 330.
  FigEllipse *e = makeEllipse(3, 1000, 1000, 300, 100);
  e->angle = float(M_PI / 6);
  add(e);
  ASSERT_TRUE(run(flip(e, 1000, 1000, FLIP_LEFT_RIGHT)));
  EXPECT_NEAR(e->angle * 180.0 / M_PI, 330.0, 1e-3);
  EXPECT_EQ(QPoint(e->radii.x, e->radii.y), QPoint(300, 100));

  for (int i = 0; i < 3; ++i)
    ctx.undoQueue.undo();
  EXPECT_EQ(arc->direction, 1);
  EXPECT_EQ(pointsOf(line), (QList<QPoint>{{10, 300}, {40, 500}, {70, 900}}));
  EXPECT_FLOAT_EQ(e->angle, float(M_PI / 6));
}

// A compound's corners are its members' bounds after a mirroring, also when
// the members are not symmetric about the mirror line (arrowheads, text).
TEST_F(TransformGeometry, MirroredCompoundCornersAreMeasuredAgain) {
  FigLine *arrowLine = makeLine(2, T_POLYLINE, {{0, 0}, {1000, 0}});
  arrowLine->thickness = 2;
  arrowLine->forwardArrow = makeArrow(1, 1, 2.0f, 120.0f, 240.0f);
  FigCompound *c = makeCompound(1, {arrowLine, makeText(3, "Label", 200, 400)});
  add(c);
  c->upperLeft = FigPoint(-5, -300);
  c->lowerRight = FigPoint(1400, 500);
  ASSERT_TRUE(run(flip(c, 0, 0, FLIP_LEFT_RIGHT)));
  int x0, y0, x1, y1;
  c->getBounds(&ctx, &x0, &y0, &x1, &y1, false, true);
  EXPECT_EQ(QPoint(c->upperLeft.x, c->upperLeft.y), QPoint(x0, y0));
  EXPECT_EQ(QPoint(c->lowerRight.x, c->lowerRight.y), QPoint(x1, y1));
  ctx.undoQueue.undo();
  EXPECT_EQ(QPoint(c->upperLeft.x, c->upperLeft.y), QPoint(-5, -300));
  EXPECT_EQ(QPoint(c->lowerRight.x, c->lowerRight.y), QPoint(1400, 500));
}

// Mirroring twice, or a quarter turn and the opposite one, give whole units
// back unless a coordinate made falls outside the int range and is clamped:
// the step then saves every coordinate, and undo and redo still give back
// exactly what was there before and what the first step made. A compound of
// every kind, nested, with a point linked from a line outside, mirrored and
// turned both ways within and beyond the range, the far coordinate on a box
// or on an ellipse's centre.
TEST_F(TransformGeometry, MirroringAndQuarterTurnsAtTheEndsOfTheRangeUndoAndRedoExactly) {
  const struct {
    const char *name;
    int angle; // 0: the flip
  } steps[] = {{"flip", 0}, {"turn clockwise", 90}, {"turn counter-clockwise", -90}};
  for (const auto &step : steps)
    for (const int far : {2000000, INT_MAX - 10})
      for (const bool farEllipse : {false, true}) {
        SCOPED_TRACE(step.name);
        SCOPED_TRACE(far);
        SCOPED_TRACE(farEllipse ? "far ellipse" : "far box");
        CFigContext doc;
        QList<FigObject *> *list = &doc.drawing.objects;
        const int boxEnd = farEllipse ? 900 : far;
        FigLine *box = makeLine(2, T_BOX, {{0, 0}, {800, 0}, {800, boxEnd}, {0, boxEnd}, {0, 0}});
        FigLine *picture = makeLine(3, T_PICTURE, {{100, 100}, {300, 100}, {300, 300}, {100, 300}});
        picture->pic = new FigPic;
        FigEllipse *e = makeEllipse(4, 400, farEllipse ? far - 200 : 400, 300, 100);
        e->angle = float(M_PI / 7);
        FigArc *arc = makeArc(5);
        FigCompound *inner = makeCompound(6, {makeText(7, "Label", 200, 900), arc});
        FigCompound *c = makeCompound(1, {box, picture, e, inner});
        recomputeCompoundBounds(&doc, inner);
        recomputeCompoundBounds(&doc, c);
        list->append(c);
        FigLine *follower = makeLine(8, T_POLYLINE, {{800, 400}, {1500, 700}});
        follower->points->link = new FigLink(2, follower->points);
        follower->points->link->targetLeftPointIdx = 1;
        follower->points->link->targetRightPointIdx = 2;
        list->append(follower);
        reset_depths(&doc);
        add_depth(&doc, list);
        const QByteArray before = figtest::figureBytes(&doc);
        ActionItem *a = nullptr;
        if (step.angle == 0) {
          auto *f = new FlipAction;
          f->x = 0;
          f->y = -far / 2;
          f->axis = FLIP_UP_DOWN;
          a = f;
        } else {
          auto *r = new RotateAction;
          r->cx = -far / 2;
          r->cy = far / 3;
          r->angle = step.angle;
          a = r;
        }
        a->parentList = list;
        a->object = c;
        a->refreshObjects = {follower};
        ASSERT_TRUE(a->execute(&doc));
        EXPECT_EQ(picture->pic->flipped, step.angle == 0 ? 1 : 0);
        EXPECT_NE(figtest::figureBytes(&doc), before);
        figtest::expectExactUndo(&doc, new QList<ActionItem *>{a}, before);
      }
}

// Steps that would change nothing say so: no step is recorded and undo
// leaves the drawing alone.
TEST_F(TransformGeometry, RefusedStepsChangeNothing) {
  const float inf = std::numeric_limits<float>::infinity();
  const float nan = std::numeric_limits<float>::quiet_NaN();
  FigArc *degenerate = makeArc(1); // turned by 30 about (0, 0) it lies on a line
  degenerate->point[0] = FigPoint(0, 0);
  degenerate->point[1] = FigPoint(1, 1);
  degenerate->point[2] = FigPoint(1, 2);
  degenerate->centerX = -1.5f;
  degenerate->centerY = 1.5f;
  FigLine *rounded = makeBox(2, 0, 0, 400, 200);
  rounded->subType = T_ARCBOX;
  rounded->radius = 20;
  FigLine *plain = makeLine(3, T_POLYLINE, {{5, 5}, {50, 70}});
  FigCompound *withArc = makeCompound(4, {makeLine(5, T_POLYLINE, {{0, 0}, {100, 0}}), makeArc(6)});
  // An arc whose points lie on a line has no centre to work out after a turn
  // other than the clockwise quarter: the line beside it is turned first.
  FigArc *flat = makeArc(10);
  flat->point[0] = FigPoint(0, 0);
  flat->point[1] = FigPoint(10, 10);
  flat->point[2] = FigPoint(20, 20);
  FigCompound *withFlatArc = makeCompound(
      8, {makeLine(9, T_POLYLINE, {{0, 0}, {100, 50}}), flat, makeText(11, "t", 5, 5)});
  static_cast<FigArc *>(withArc->members->at(1))->point[0] = FigPoint(0, 0);
  static_cast<FigArc *>(withArc->members->at(1))->point[1] = FigPoint(1, 1);
  static_cast<FigArc *>(withArc->members->at(1))->point[2] = FigPoint(1, 2);
  add(degenerate);
  add(rounded);
  add(plain);
  add(withArc);
  add(withFlatArc);
  auto *unknown = new FigObject; // a kind outside the six
  OwnedList keepUnknown{unknown};

  struct Case {
    const char *name;
    std::function<ActionItem *()> make;
  };
  const Case cases[] = {
      {"scale by 0", [&] { return scaling(plain, 0.0f, 1.0f, 0, 0); }},
      {"scale by infinity", [&] { return scaling(plain, 2.0f, inf, 0, 0); }},
      {"scale by NaN", [&] { return scaling(plain, nan, 2.0f, 0, 0); }},
      {"arc whose centre fails", [&] { return rotation(degenerate, 0, 0, 30); }},
      {"compound with such an arc", [&] { return rotation(withArc, 0, 0, 30); }},
      {"compound with a flat arc, a quarter back",
       [&] { return rotation(withFlatArc, 0, 0, -90); }},
      {"rounded box by 45", [&] { return rotation(rounded, 0, 0, 45); }},
      {"turn of an unknown kind", [&] { return rotation(unknown, 0, 0, 90); }},
      {"mirror of an unknown kind", [&] { return flip(unknown, 0, 0, 1); }},
      {"mirror about axis 3", [&] { return flip(plain, 0, 0, 3); }},
  };
  ctx.pixPerInchX = ctx.pixPerInchY = 80.0f;
  const QByteArray before = figtest::writeBytes(&ctx, "before.fig");
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    std::unique_ptr<ActionItem> action(c.make());
    EXPECT_FALSE(action->execute(&ctx));
    EXPECT_TRUE(sameFile(figtest::writeBytes(&ctx, "after.fig"), before));
    action->undo(&ctx);
    EXPECT_TRUE(sameFile(figtest::writeBytes(&ctx, "after.fig"), before));
  }
  EXPECT_TRUE(ctx.undoQueue.undoList.isEmpty());
}

// A box B and a line L whose last point is linked to B's top side.
class LinkedMove : public TransformGeometry {
protected:
  FigLine *box = nullptr;
  FigLine *line = nullptr;
  void SetUp() override {
    box = makeBox(1, 0, 0, 1000, 500);
    line = makeLine(2, T_POLYLINE, {{400, -600}, {400, 0}});
    linkTo(line->points->next, box, box, 0, 1);
    add(box);
    add(line);
  }
  TranslateAction *moveOf(FigObject *obj, QList<FigObject *> moving, QList<FigObject *> linked) {
    auto *a = new TranslateAction(top(), moving.isEmpty() ? obj : nullptr, 100, 50, &linked);
    a->objects = moving;
    return a;
  }
};

TEST_F(LinkedMove, BoxAndLineTogetherBoxAloneLineAlone) {
  struct Case {
    const char *name;
    QList<FigObject *> moving; // empty: the box or line alone, see single
    FigObject *single;
    QList<FigObject *> linked;
    QList<QPoint> lineAfter;
    QPoint boxCornerAfter;
  };
  const Case cases[] = {
      {"together: the line moves whole",
       {box, line},
       nullptr,
       {},
       {{500, -550}, {500, 50}},
       {100, 50}},
      {"together, the line also listed as linked: still moved once",
       {box, line},
       nullptr,
       {line},
       {{500, -550}, {500, 50}},
       {100, 50}},
      {"the box alone: the linked end follows",
       {},
       box,
       {line},
       {{400, -600}, {500, 50}},
       {100, 50}},
      {"the box alone, nothing listed as linked: the end stays",
       {},
       box,
       {},
       {{400, -600}, {400, 0}},
       {100, 50}},
      {"the line alone: its linked end stays", {}, line, {}, {{500, -550}, {400, 0}}, {0, 0}},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    const QList<QPoint> lineBefore = pointsOf(line);
    const QList<QPoint> boxBefore = pointsOf(box);
    TranslateAction *a = moveOf(c.single, c.moving, c.linked);
    ASSERT_TRUE(run(a));
    EXPECT_EQ(pointsOf(line), c.lineAfter);
    EXPECT_EQ(QPoint(box->points->x, box->points->y), c.boxCornerAfter);
    for (FigObject *l : c.linked)
      EXPECT_TRUE(a->getRefreshObjects()->contains(l));
    ctx.undoQueue.undo();
    EXPECT_EQ(pointsOf(line), lineBefore);
    EXPECT_EQ(pointsOf(box), boxBefore);
    ctx.undoQueue.redo();
    EXPECT_EQ(pointsOf(line), c.lineAfter);
    ctx.undoQueue.undo();
  }
}

// Whether a linked end stays is decided when the move is made; selecting the
// target afterwards must not change what undo and redo move.
TEST_F(LinkedMove, UndoAndRedoKeepTheAnchoringOfTheFirstMove) {
  ASSERT_TRUE(run(moveOf(line, {}, {})));
  EXPECT_EQ(pointsOf(line), (QList<QPoint>{{500, -550}, {400, 0}}));
  box->tagged = true; // the selection now holds the target
  ctx.undoQueue.undo();
  EXPECT_EQ(pointsOf(line), (QList<QPoint>{{400, -600}, {400, 0}}));
  ctx.undoQueue.redo();
  EXPECT_EQ(pointsOf(line), (QList<QPoint>{{500, -550}, {400, 0}}));
  ctx.undoQueue.undo();
  EXPECT_EQ(pointsOf(line), (QList<QPoint>{{400, -600}, {400, 0}}));
}

// A later move that takes the target along sets the link otherwise: the
// redo of the line's own move still leaves its end where that move left it,
// the line given alone or in a list of moving objects.
TEST_F(LinkedMove, RedoAfterAMoveWithTheTargetKeepsTheAnchoringOfTheFirstMove) {
  const QList<QPoint> before = pointsOf(line);
  const QList<QPoint> endStayed{{500, -550}, {400, 0}};
  for (bool asList : {false, true}) {
    SCOPED_TRACE(asList ? "in a list" : "alone");
    ASSERT_TRUE(run(asList ? moveOf(nullptr, {line}, {}) : moveOf(line, {}, {})));
    EXPECT_EQ(pointsOf(line), endStayed);
    ASSERT_TRUE(run(moveOf(nullptr, {box, line}, {})));
    ctx.undoQueue.undo();
    ctx.undoQueue.undo();
    EXPECT_EQ(pointsOf(line), before);
    ctx.undoQueue.redo();
    EXPECT_EQ(pointsOf(line), endStayed);
    ctx.undoQueue.undo();
  }
}

// A turned or mirrored line carries no links while the step stands; undo
// attaches the same records again; a step dropped in the executed state
// frees them.
TEST_F(LinkedMove, TurnedLineLetsGoOfItsLinksUntilUndo) {
  FigLink *link = line->points->next->link;
  for (bool turn : {true, false}) {
    SCOPED_TRACE(turn ? "turn" : "mirror");
    ActionItem *a = turn ? static_cast<ActionItem *>(rotation(line, 0, 0, 30))
                         : static_cast<ActionItem *>(flip(line, 0, 0, FLIP_LEFT_RIGHT));
    ASSERT_TRUE(run(a));
    EXPECT_EQ(line->points->next->link, nullptr);
    ctx.undoQueue.undo();
    EXPECT_EQ(line->points->next->link, link);
    ctx.undoQueue.redo();
    EXPECT_EQ(line->points->next->link, nullptr);
    ctx.undoQueue.undo();
    EXPECT_EQ(line->points->next->link, link);
  }
  ctx.undoQueue.redo();
  ctx.undoQueue.clearUndoList(); // the executed turn is dropped: its records go
  EXPECT_EQ(line->points->next->link, nullptr);
}

// The end of a line linked to a box's side keeps its place along the side
// (four tenths) when the box is turned by 30 degrees or mirrored; undo puts
// it back exactly.
TEST_F(LinkedMove, LinkedEndKeepsItsPlaceOnATurnedOrMirroredSide) {
  const QList<QPoint> lineBefore = pointsOf(line);
  for (int kind = 0; kind < 2; ++kind) {
    SCOPED_TRACE(kind == 0 ? "turn" : "mirror");
    ActionItem *a = kind == 0 ? static_cast<ActionItem *>(rotation(box, 0, 0, 30))
                              : static_cast<ActionItem *>(flip(box, 300, 0, FLIP_LEFT_RIGHT));
    ASSERT_TRUE(run(a));
    const FigPoint *p0 = box->getPoint(0), *p1 = box->getPoint(1);
    const FigPoint *end = line->points->next;
    EXPECT_NEAR(end->x, p0->x + 0.4 * (p1->x - p0->x), 1.0);
    EXPECT_NEAR(end->y, p0->y + 0.4 * (p1->y - p0->y), 1.0);
    ctx.undoQueue.undo();
    EXPECT_EQ(pointsOf(line), lineBefore);
    EXPECT_EQ(box->subType, T_BOX);
  }
}

// A line inside a compound whose linked end follows a turned or mirrored box
// leaves its compound measured again, not with the corners of before.
TEST_F(LinkedMove, CompoundOfAFollowingLineIsMeasuredAgain) {
  top()->removeOne(line);
  FigCompound *holder = makeCompound(3, {line});
  add(holder);
  for (bool turn : {true, false}) {
    SCOPED_TRACE(turn ? "turn" : "mirror");
    QList<FigObject *> held{line};
    recalculateCompoundBoundsOfParents(&ctx, &held);
    const FigPoint ul = holder->upperLeft, lr = holder->lowerRight;
    ActionItem *a = turn ? static_cast<ActionItem *>(rotation(box, 0, 0, 90))
                         : static_cast<ActionItem *>(flip(box, 0, 100, FLIP_UP_DOWN));
    ASSERT_TRUE(run(a));
    ASSERT_NE(pointsOf(line).last(), QPoint(400, 0)) << "the linked end followed";
    int x0, y0, x1, y1;
    holder->getBounds(&ctx, &x0, &y0, &x1, &y1, true, true);
    EXPECT_EQ(QPoint(holder->upperLeft.x, holder->upperLeft.y), QPoint(x0, y0));
    EXPECT_EQ(QPoint(holder->lowerRight.x, holder->lowerRight.y), QPoint(x1, y1));
    ctx.undoQueue.undo();
    EXPECT_EQ(QPoint(holder->upperLeft.x, holder->upperLeft.y), QPoint(ul.x, ul.y));
    EXPECT_EQ(QPoint(holder->lowerRight.x, holder->lowerRight.y), QPoint(lr.x, lr.y));
  }
}

TEST(ParentCompounds, DistinctHoldersInDrawingOrderTopLevelSkipped) {
  CFigContext ctx;
  FigLine *a = makeLine(1, T_POLYLINE, {{0, 0}, {1, 1}});
  FigLine *b = makeLine(2, T_POLYLINE, {{0, 0}, {1, 1}});
  FigLine *inner = makeLine(3, T_POLYLINE, {{0, 0}, {1, 1}});
  FigLine *loose = makeLine(4, T_POLYLINE, {{0, 0}, {1, 1}});
  FigCompound *nested = makeCompound(5, {inner});
  FigCompound *outer = makeCompound(6, {a, b, nested});
  FigCompound *other = makeCompound(7, {makeText(8, "x", 0, 0)});
  ctx.drawing.objects = {other, outer, loose};

  QList<FigObject *> objs{inner, a, loose, b};
  QList<FigCompound *> out;
  collectParentCompounds(&ctx, &objs, &out);
  EXPECT_EQ(out, (QList<FigCompound *>{outer, nested}));
  collectParentCompounds(&ctx, &objs, &out);
  EXPECT_EQ(out.size(), 2) << "compounds already listed are not listed again";
  QList<FigObject *> none{loose};
  QList<FigCompound *> empty;
  collectParentCompounds(&ctx, &none, &empty);
  EXPECT_TRUE(empty.isEmpty());
}

} // namespace

} // namespace TRAZEL_UNITY_ID
