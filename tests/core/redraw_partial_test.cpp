// Partial redraw against full redraw: after random edits, each repainted
// with one of the refresh_obj_area forms the way the edit code does it, the
// canvas must be pixel-identical to a fresh full redraw, and no ignore flag
// may stay set.
#include "Builders.h"
#include "render_canvas.h"

#include "model/FigContext.h"
#include "model/ObjectFunctions.h"
#include "model/u_compound.h"
#include "model/u_translate.h"
#include "model/w_layers.h"
#include "render/font.h"
#include "render/gfx_lowlevel.h"
#include "render/globals.h"
#include "render/markers.h"
#include "render/slicedRedraw.h"
#include "render/u_redraw.h"

#include <gtest/gtest.h>
#include <random>

namespace TRAZEL_UNITY_ID {

using namespace testsupport;
using rendertest::Canvas;

namespace {

constexpr int W = 320;
constexpr int H = 240;

FigObject *styled(FigObject *obj, int depth, int thickness, int pen, int fillColor, int fill) {
  obj->depth = depth;
  obj->thickness = thickness;
  obj->penColor = pen;
  obj->fillColor = fillColor;
  obj->areaFill = fill;
  return obj;
}

FigArc *arcAt(int cx, int cy, int r, int subType) {
  auto *a = new FigArc;
  a->subType = subType;
  a->direction = 1;
  a->point[0] = FigPoint(cx - r, cy);
  a->point[1] = FigPoint(cx, cy - r);
  a->point[2] = FigPoint(cx + r, cy);
  a->centerX = static_cast<float>(cx);
  a->centerY = static_cast<float>(cy);
  return a;
}

FigText *textAt(const QString &s, int x, int y, int font, int size, int just) {
  FigText *t = makeText(0, s, x, y);
  t->font = font;
  t->fontSize = size;
  t->subType = just;
  t->fontFlags = 4;
  return t;
}

FigObject *randomObjectLeaf(std::mt19937 &rng);

// A random new object somewhere on the canvas.
FigObject *randomObject(std::mt19937 &rng) {
  auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
  const int x = pick(0, 4200), y = pick(0, 3000);
  const int depth = pick(0, 3) * 10 + 40;
  const int fill = pick(0, 4) == 0 ? -1 : pick(0, 4) * 10;
  switch (pick(0, 6)) {
  case 0:
    return styled(
        makeLine(0, 1, {{x, y}, {x + pick(-900, 900), y + pick(-900, 900)}, {x + 300, y}}), depth,
        pick(1, 6), pick(0, 7), 7, -1);
  case 1:
    return styled(makeBox(0, x, y, x + pick(150, 900), y + pick(150, 900)), depth, pick(0, 3),
                  pick(0, 7), pick(0, 7), fill);
  case 2:
    return styled(makeEllipse(0, x, y, pick(60, 600), pick(60, 600)), depth, pick(1, 4), pick(0, 7),
                  pick(0, 7), fill);
  case 3:
    return styled(arcAt(x, y, pick(120, 600), pick(0, 1)), depth, pick(1, 4), pick(0, 7),
                  pick(0, 7), fill);
  case 4: {
    FigSpline *s = makeSpline(0, 0, {{x, y}, {x + 300, y - 300}, {x + 600, y + 300}, {x + 900, y}});
    for (FigShapeFactor *f = s->shapeFactors; f; f = f->next)
      f->value = f == s->shapeFactors || !f->next ? 0.0 : 1.0;
    return styled(s, depth, pick(1, 4), pick(0, 7), 7, -1);
  }
  case 5:
    // Up to 12 points: at larger sizes the glyphs of several fonts reach
    // above the text's bounds by more than the repaint margin.
    return styled(textAt(QStringLiteral("Text %1").arg(pick(0, 99)), x, y, pick(0, 34), pick(6, 12),
                         pick(0, 2)),
                  depth, 0, pick(0, 7), 7, -1);
  default: {
    return makeCompound(0, {randomObjectLeaf(rng), randomObjectLeaf(rng)});
  }
  }
}

FigObject *randomObjectLeaf(std::mt19937 &rng) {
  FigObject *obj = nullptr;
  while (!obj || obj->objectType == O_COMPOUND) {
    delete obj;
    obj = randomObject(rng);
  }
  return obj;
}

struct Figure {
  Canvas canvas{W, H};
  CFigContext &ctx() { return canvas.ctx; }

  Figure() {
    canvas.ctx.showMargin = false;
    canvas.ctx.gridOn = false;
    canvas.ctx.shiftX = -10;
    canvas.ctx.shiftY = -5;
  }

  void add(FigObject *obj) {
    if (obj->objectType == O_COMPOUND) {
      int x1, y1, x2, y2;
      obj->getBounds(&canvas.ctx, &x1, &y1, &x2, &y2, true, true);
      auto *c = static_cast<FigCompound *>(obj);
      c->upperLeft = FigPoint(x1, y1);
      c->lowerRight = FigPoint(x2, y2);
    }
    obj->id = canvas.ctx.getNextId();
    list_add(&canvas.ctx, &canvas.ctx.drawing.objects, obj);
  }

  QImage fullRedraw() {
    QImage fresh(W, H, QImage::Format_RGB32);
    fresh.fill(Qt::black);
    QPainter painter(&fresh);
    QPainter *saved = canvas.ctx.painter;
    canvas.ctx.painter = &painter;
    redisplay_canvas(&canvas.ctx, 0, 0, W - 1, H - 1);
    canvas.ctx.painter = saved;
    painter.end();
    return fresh;
  }

  QImage current() {
    canvas.finish();
    QImage copy = canvas.image.copy();
    canvas.restart();
    return copy;
  }
};

bool anyIgnored(QList<FigObject *> *list) {
  bool found = false;
  for (FigObject *o : std::as_const(*list)) {
    if (o->ignore)
      found = true;
    if (o->objectType == O_COMPOUND && anyIgnored(static_cast<FigCompound *>(o)->members))
      found = true;
  }
  return found;
}

// Pixels that differ, for the failure message.
int differingPixels(const QImage &a, const QImage &b) {
  int n = 0;
  for (int y = 0; y < a.height(); ++y)
    for (int x = 0; x < a.width(); ++x)
      if (a.pixel(x, y) != b.pixel(x, y))
        ++n;
  return n;
}

void changeAttributes(FigObject *obj, std::mt19937 &rng) {
  auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
  if (obj->objectType == O_COMPOUND) {
    for (FigObject *m : std::as_const(*static_cast<FigCompound *>(obj)->members))
      changeAttributes(m, rng);
    return;
  }
  obj->penColor = pick(0, 7);
  if (obj->objectType != O_TEXT)
    obj->thickness = pick(1, 5);
  if (obj->objectType == O_TEXT)
    static_cast<FigText *>(obj)->color = pick(0, 7);
}

enum class Form { ObjectEraseThenDraw, TwoObjects, ListEraseThenDraw, TwoLists, ListAndObject };

// One random edit of the figure repainted with the given form.
void randomEdit(Figure &f, std::mt19937 &rng, Form form, bool markers) {
  CFigContext &ctx = f.ctx();
  QList<FigObject *> &objects = ctx.drawing.objects;
  auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
  const int kind = objects.isEmpty() ? 0 : pick(0, 4);
  if (kind == 0) { // add
    FigObject *obj = randomObject(rng);
    if (markers)
      obj->marked = 1;
    f.add(obj);
    if (form == Form::ListEraseThenDraw || form == Form::TwoLists) {
      QList<FigObject *> list{obj};
      refresh_obj_area(&ctx, &list, false);
    } else {
      refresh_obj_area(&ctx, obj, false);
    }
    return;
  }
  FigObject *obj = objects.at(pick(0, static_cast<int>(objects.size()) - 1));
  if (kind == 1) { // delete
    if (form == Form::ListEraseThenDraw || form == Form::TwoLists) {
      QList<FigObject *> list{obj};
      refresh_obj_area(&ctx, &list, true);
    } else {
      refresh_obj_area(&ctx, obj, true);
    }
    list_delete(&ctx, &objects, obj);
    delete obj;
    return;
  }
  auto apply = [&] {
    if (kind == 2) {
      translate_object(obj, pick(-900, 900), pick(-900, 900));
      if (obj->objectType == O_COMPOUND) {
        int x1, y1, x2, y2;
        obj->getBounds(&ctx, &x1, &y1, &x2, &y2, true, true);
        static_cast<FigCompound *>(obj)->upperLeft = FigPoint(x1, y1);
        static_cast<FigCompound *>(obj)->lowerRight = FigPoint(x2, y2);
      }
    } else if (kind == 3) {
      changeAttributes(obj, rng);
    } else if (obj->objectType != O_COMPOUND) {
      remove_depth(&ctx, obj->objectType, obj->depth);
      obj->depth = pick(0, 3) * 10 + 40;
      add_depth(&ctx, obj->objectType, obj->depth);
    }
  };
  switch (form) {
  case Form::ObjectEraseThenDraw:
    refresh_obj_area(&ctx, obj, true);
    apply();
    refresh_obj_area(&ctx, obj, false);
    break;
  case Form::TwoObjects: {
    std::unique_ptr<FigObject> before(obj->clone());
    apply();
    refresh_obj_area(&ctx, before.get(), obj, nullptr);
    break;
  }
  case Form::ListEraseThenDraw: {
    QList<FigObject *> list{obj};
    refresh_obj_area(&ctx, &list, true);
    apply();
    refresh_obj_area(&ctx, &list, false);
    break;
  }
  case Form::TwoLists: {
    QList<FigObject *> before{obj->clone()};
    QList<FigObject *> after{obj};
    apply();
    refresh_obj_area(&ctx, &before, &after, nullptr);
    qDeleteAll(before);
    break;
  }
  case Form::ListAndObject: {
    QList<FigObject *> before{obj->clone()};
    apply();
    refresh_obj_area(&ctx, &before, obj, nullptr);
    qDeleteAll(before);
    break;
  }
  }
}

} // namespace

// A repaint of an area between the members of a group, which its box
// reaches and none of its members does, looks as a whole redraw does: a
// group with markers shown still repaints the marker on its corner there.
TEST(PartialRedrawEdges, AnAreaBetweenAGroupsMembersLooksAsAWholeRedraw) {
  installFontSubstitutions();
  for (const bool marked : {false, true}) {
    Figure f;
    FigCompound *group =
        makeCompound(0, {makeBox(0, 300, 300, 900, 600), makeBox(0, 3300, 2400, 3900, 3000)});
    group->marked = marked ? 1 : 0;
    f.add(group);
    redisplay_canvas(&f.ctx(), 0, 0, W - 1, H - 1);
    // About the group's lower left corner, far from both boxes.
    refresh_area(&f.ctx(), 150, 2800, 600, 3300, static_cast<FigObject *>(nullptr), false);
    EXPECT_FALSE(anyIgnored(&f.ctx().drawing.objects));
    const QImage partial = f.current();
    const QImage full = f.fullRedraw();
    EXPECT_EQ(partial, full) << "marked " << marked << ": " << differingPixels(partial, full)
                             << " pixels differ";
  }
}

// A whole paint clears its image a band at a time when its slice runs out:
// until the last band is cleared it has nothing to show (the rows below hold
// whatever the image's memory held), and it ends as a paint in one go.
TEST(PartialRedrawEdges, AWholePaintClearsItsImageInBandsBeforeItShowsIt) {
  installFontSubstitutions();
  Figure f;
  f.add(makeBox(0, 300, 300, 3900, 3000));
  const QImage full = f.fullRedraw();
  QImage old(W, H, QImage::Format_RGB32);
  old.fill(Qt::red);
  const QRgb red = old.pixel(0, 0);
  SlicedRedraw paint(&f.ctx(), old, false, false);
  // A nanosecond's slice clears one band.
  EXPECT_FALSE(paint.run(1));
  EXPECT_FALSE(paint.begun());
  EXPECT_NE(paint.image().pixel(0, 0), red);
  EXPECT_EQ(paint.image().pixel(0, H - 1), red);
  int slices = 1;
  while (!paint.begun() && slices < H) {
    EXPECT_FALSE(paint.run(1));
    ++slices;
  }
  EXPECT_GT(slices, 1);
  EXPECT_TRUE(paint.begun());
  EXPECT_TRUE(paint.run(-1));
  EXPECT_EQ(paint.image(), full) << differingPixels(paint.image(), full) << " pixels differ";
}

class PartialRedraw : public ::testing::TestWithParam<std::tuple<Form, bool>> {};

TEST_P(PartialRedraw, EqualsFullRedrawAfterRandomEdits) {
  installFontSubstitutions();
  const Form form = std::get<0>(GetParam());
  const bool markers = std::get<1>(GetParam());
  for (unsigned seed : {1u, 2u, 3u}) {
    std::mt19937 rng(seed * 7919u + static_cast<unsigned>(form) * 31u + (markers ? 5u : 0u));
    Figure f;
    for (int i = 0; i < 12; ++i) {
      FigObject *obj = randomObject(rng);
      if (markers && i % 3 == 0)
        obj->marked = 1;
      f.add(obj);
    }
    redisplay_canvas(&f.ctx(), 0, 0, W - 1, H - 1);
    for (int step = 0; step < 25; ++step) {
      randomEdit(f, rng, form, markers);
      ASSERT_FALSE(anyIgnored(&f.ctx().drawing.objects)) << "seed " << seed << " step " << step;
      const QImage partial = f.current();
      const QImage full = f.fullRedraw();
      // TRAZEL_DUMP keeps both images of a failure in the build folder.
      if (partial != full && qEnvironmentVariableIsSet("TRAZEL_DUMP")) {
        partial.save(QStringLiteral(TRAZEL_BINARY_DIR "/partial.png"));
        full.save(QStringLiteral(TRAZEL_BINARY_DIR "/full.png"));
      }
      ASSERT_EQ(partial, full) << "seed " << seed << " step " << step << ": "
                               << differingPixels(partial, full) << " pixels differ";
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Forms, PartialRedraw,
                         ::testing::Combine(::testing::Values(Form::ObjectEraseThenDraw,
                                                              Form::TwoObjects,
                                                              Form::ListEraseThenDraw,
                                                              Form::TwoLists, Form::ListAndObject),
                                            ::testing::Bool()));

// Null and empty inputs paint nothing and leave every flag alone.
TEST(PartialRedrawEdges, NullAndEmptyInputsPaintNothing) {
  Canvas canvas(50, 50);
  canvas.finish();
  canvas.image.fill(Qt::black);
  canvas.restart();
  FigLine *line = makeLine(1, 1, {{0, 0}, {600, 600}});
  list_add(&canvas.ctx, &canvas.ctx.drawing.objects, line);
  line->ignore = true;
  refresh_obj_area(&canvas.ctx, static_cast<FigObject *>(nullptr), false);
  refresh_obj_area(&canvas.ctx, static_cast<QList<FigObject *> *>(nullptr), true);
  QList<FigObject *> empty;
  refresh_obj_area(&canvas.ctx, &empty, false);
  EXPECT_TRUE(line->ignore);
  EXPECT_EQ(canvas.at(25, 25), 0u);
}

// Touching widened rectangles overlap; one pixel further apart they do not.
TEST(PartialRedrawEdges, OverlapCountsTouching) {
  CFigContext ctx;
  ctx.pixPerInchX = ctx.pixPerInchY = 80.0f;
  // Each rectangle is widened by 60 units: 0..100 reaches 160, 220.. starts
  // at 160.
  EXPECT_TRUE(check_overlap(&ctx, 0, 0, 100, 100, 220, 0, 300, 100));
  EXPECT_FALSE(check_overlap(&ctx, 0, 0, 100, 100, 221, 0, 300, 100));
  EXPECT_TRUE(check_overlap(&ctx, 220, 0, 300, 100, 0, 0, 100, 100));
  EXPECT_FALSE(check_overlap(&ctx, 0, 0, 100, 100, 0, 221, 100, 300));
}

// The rubber band of a gesture lies over the objects, so drawing it again
// after a redraw restores the redrawn canvas exactly.
namespace {
void bandLine(CFigContext *ctx, int x1, int y1, int x2, int y2) {
  QPainter *p = ctx->painter;
  p->setPen(QPen(Qt::black, 1));
  p->setCompositionMode(QPainter::RasterOp_NotSourceXorDestination);
  p->drawLine(toScreen(ctx, x1, y1), toScreen(ctx, x2, y2));
  p->setCompositionMode(QPainter::CompositionMode_SourceOver);
}
} // namespace

TEST(PartialRedrawEdges, RubberBandErasesCleanlyOverObjects) {
  Canvas canvas(100, 100);
  canvas.ctx.showMargin = false;
  FigLine *box = makeBox(1, 150, 150, 1200, 1200);
  box->thickness = 1;
  box->fillColor = 1;
  box->areaFill = 20;
  list_add(&canvas.ctx, &canvas.ctx.drawing.objects, box);
  redisplay_canvas(&canvas.ctx, 0, 0, 99, 99);
  canvas.finish();
  const QImage without = canvas.image.copy();
  canvas.restart();

  action_on = 1;
  elastic_proc = bandLine;
  fix_x = 0;
  fix_y = 0;
  cur_x = 1400;
  cur_y = 1400;
  redisplay_canvas(&canvas.ctx, 0, 0, 99, 99);
  bandLine(&canvas.ctx, fix_x, fix_y, cur_x, cur_y); // the gesture erases its band
  action_on = 0;
  elastic_proc = nullptr;
  EXPECT_EQ(canvas.finish(), without);
}

TEST(PartialRedrawEdges, MiterTipReachingIntoTheCanvasIsPainted) {
  // At zoom 3 a sharp V of width 8 (24 pixels) whose points all lie right
  // of a 200-pixel canvas, its corner 62 pixels beyond the edge: the miter,
  // cut at three widths, reaches 72 pixels back, 10 into the canvas.
  Canvas canvas(200, 60);
  canvas.ctx.showMargin = false;
  canvas.ctx.zoom = 3.0f;
  FigLine *v = makeLine(1, 1, {{3310, 130}, {1310, 150}, {3310, 170}});
  v->thickness = 8;
  v->joinStyle = 0;
  list_add(&canvas.ctx, &canvas.ctx.drawing.objects, v);
  redisplay_canvas(&canvas.ctx, 0, 0, 199, 59);
  const QRect ink = rendertest::inkBox(canvas.finish());
  ASSERT_FALSE(ink.isNull()) << "the miter's tip was left out";
  EXPECT_LE(ink.left(), 192);
  EXPECT_GE(ink.left(), 188);
}

// A line moved without a repaint of its own, then a repaint of the area of a
// box it now crosses: the line must show there, whichever way it was moved.
// Lines keep the box of their points between repaints, so each way of
// moving has to make that box be found again.
namespace {
enum class MoveRoute { RecordedStep, UndoneStep, MovedThenFullRedraw, MovedThenAreaRepaint };
} // namespace

class KeptBoxes : public ::testing::TestWithParam<MoveRoute> {};

TEST_P(KeptBoxes, MovedLineShowsInAnotherObjectsRepaint) {
  Canvas canvas(200, 100);
  canvas.ctx.showMargin = false;
  CFigContext &ctx = canvas.ctx;
  // 15 units a pixel: the line runs over pixels 10..90 at row 50, the box
  // over 110..190 x 10..90; moved 1500 units right, the line crosses the box.
  FigLine *line = makeLine(1, T_POLYLINE, {{150, 750}, {1350, 750}});
  line->thickness = 2;
  FigLine *box = makeBox(2, 1650, 150, 2850, 1350);
  box->thickness = 1;
  list_add(&ctx, &ctx.drawing.objects, line);
  list_add(&ctx, &ctx.drawing.objects, box);
  const int dx = GetParam() == MoveRoute::UndoneStep ? -1500 : 1500;
  if (GetParam() == MoveRoute::UndoneStep)
    translate_object(line, 1500, 0); // the undo brings it back over the box
  redisplay_canvas(&ctx, 0, 0, 199, 99);
  ASSERT_EQ(canvas.at(150, 50), GetParam() == MoveRoute::UndoneStep ? 0u : 0xffffffu);
  canvas.restart();

  switch (GetParam()) {
  case MoveRoute::RecordedStep: {
    auto *step = new QList<ActionItem *>{new MoveInPlace(line, &ctx.drawing.objects, dx, 0)};
    executeActions(&ctx, step);
    ctx.undoQueue.addActionList(step);
    break;
  }
  case MoveRoute::UndoneStep: {
    auto *step = new QList<ActionItem *>{new MoveInPlace(line, &ctx.drawing.objects, dx, 0)};
    executeActions(&ctx, step);
    ctx.undoQueue.addActionList(step);
    // Painted at its place left of the box, its box kept there.
    redisplay_canvas(&ctx, 0, 0, 199, 99);
    ctx.undoQueue.undo();
    break;
  }
  case MoveRoute::MovedThenFullRedraw:
    translate_object(line, dx, 0);
    redisplay_canvas(&ctx, 0, 0, 199, 99);
    break;
  case MoveRoute::MovedThenAreaRepaint:
    translate_object(line, dx, 0);
    refresh_area(&ctx, 1500, 0, 3000, 1500, static_cast<FigObject *>(nullptr), false);
    EXPECT_EQ(canvas.at(150, 50), 0u) << "the area repaint left the moved line out";
    canvas.restart();
    break;
  }
  refresh_obj_area(&ctx, box, false);
  EXPECT_EQ(canvas.at(150, 50), 0u) << "the box's repaint left the moved line out";
  EXPECT_EQ(canvas.at(110, 10), 0u) << "the box itself";
}

INSTANTIATE_TEST_SUITE_P(Routes, KeptBoxes,
                         ::testing::Values(MoveRoute::RecordedStep, MoveRoute::UndoneStep,
                                           MoveRoute::MovedThenFullRedraw,
                                           MoveRoute::MovedThenAreaRepaint));

// A gesture repaints the same drawing many times between steps; those
// repaints visit only the objects near their area. What changes in between
// — a member of a compound moved and named, a clone standing in an object's
// place as a preview frame puts it, a line moved by a recorded step — must
// show as a full redraw shows it.
namespace {
enum class GestureChange { MemberMoved, CloneSwappedIn, RecordedStep };

// The area a repaint of the object covers, as refresh_obj_area widens it.
QRect boxOf(CFigContext *ctx, FigObject *obj) {
  int x1, y1, x2, y2;
  obj->getBounds(ctx, &x1, &y1, &x2, &y2, true, true);
  const int m = refreshMargin(ctx);
  return QRect(QPoint(x1 - m, y1 - m), QPoint(x2 + m, y2 + m));
}
} // namespace

class RepeatedRepaints : public ::testing::TestWithParam<GestureChange> {};

TEST_P(RepeatedRepaints, EqualFullRedraw) {
  installFontSubstitutions();
  std::mt19937 rng(4242u + static_cast<unsigned>(GetParam()));
  auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
  Figure f;
  CFigContext &ctx = f.ctx();
  for (int i = 0; i < 40; ++i)
    f.add(randomObject(rng));
  FigCompound *group = nullptr;
  for (FigObject *obj : std::as_const(ctx.drawing.objects))
    if (obj->objectType == O_COMPOUND)
      group = static_cast<FigCompound *>(obj);
  ASSERT_NE(group, nullptr);
  redisplay_canvas(&ctx, 0, 0, W - 1, H - 1);
  for (int round = 0; round < 8; ++round) {
    SCOPED_TRACE(testing::Message() << "round " << round);
    // Repaints of a far corner first, as the frames of a gesture do, until
    // the repaints visit only what lies near their area.
    QList<FigObject *> none{ctx.drawing.objects.first()};
    for (int k = 0; k < 5; ++k)
      refresh_area(&ctx, 0, 0, 300, 300, &none, false);
    const int dx = pick(-1500, 1500), dy = pick(-1000, 1000);
    switch (GetParam()) {
    case GestureChange::MemberMoved: {
      FigObject *member = group->members->at(pick(0, int(group->members->size()) - 1));
      QList<FigObject *> named{member};
      QList<FigObject *> before{member->clone()};
      translate_object(member, dx, dy);
      recomputeCompoundBounds(&ctx, group);
      QRect area = boxOf(&ctx, before.first()).united(boxOf(&ctx, member));
      refresh_area(&ctx, area.left(), area.top(), area.right(), area.bottom(), &named, false);
      qDeleteAll(before);
      break;
    }
    case GestureChange::CloneSwappedIn: {
      const int i = pick(0, int(ctx.drawing.objects.size()) - 1);
      FigObject *real = ctx.drawing.objects.at(i);
      FigObject *clone = real->clone();
      translate_object(clone, dx, dy);
      ctx.drawing.objects[i] = clone;
      QList<FigObject *> named{clone, real};
      const QRect area = boxOf(&ctx, real).united(boxOf(&ctx, clone));
      refresh_area(&ctx, area.left(), area.top(), area.right(), area.bottom(), &named, false);
      // The clone stays: the real object goes, as a release would place it.
      delete real;
      break;
    }
    case GestureChange::RecordedStep: {
      FigObject *obj = ctx.drawing.objects.at(pick(0, int(ctx.drawing.objects.size()) - 1));
      const QRect before = boxOf(&ctx, obj);
      auto *step = new QList<ActionItem *>{new MoveInPlace(obj, &ctx.drawing.objects, dx, dy)};
      executeActions(&ctx, step);
      ctx.undoQueue.addActionList(step);
      const QRect area = before.united(boxOf(&ctx, obj));
      refresh_area(&ctx, area.left(), area.top(), area.right(), area.bottom(),
                   static_cast<FigObject *>(obj), false);
      break;
    }
    }
    ASSERT_FALSE(anyIgnored(&ctx.drawing.objects));
    const QImage partial = f.current();
    const QImage full = f.fullRedraw();
    ASSERT_EQ(partial, full) << differingPixels(partial, full) << " pixels differ";
  }
}

INSTANTIATE_TEST_SUITE_P(Changes, RepeatedRepaints,
                         ::testing::Values(GestureChange::MemberMoved,
                                           GestureChange::CloneSwappedIn,
                                           GestureChange::RecordedStep));

} // namespace TRAZEL_UNITY_ID
