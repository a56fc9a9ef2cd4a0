// Objects following the pointer (a paste, a drag of the selection) float as
// one image over the canvas: a pointer move repaints no object of the
// drawing, the window shows them as the drawing would paint them there, also
// after a scroll or a zoom, and every way out leaves the canvas as the
// drawing is.
#include "GestureDriver.h"
#include "fig/f_save.h"
#include "model/ObjectFunctions.h"
#include "model/editorState.h"
#include "model/u_translate.h"
#include "model/w_layers.h"
#include "modes/e_clipboard.h"
#include "modes/mode.h"
#include "render/redrawCount.h"
#include "render/u_redraw.h"

#include <QFile>
#include <QHash>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace TRAZEL_UNITY_ID {

namespace {

using testsupport::GestureDriver;
using Kind = GestureDriver::Kind;

constexpr int SIZE = 400; // pixels; 15 FIG units each

// A few objects of several kinds, at depths apart, within 300..1800 units;
// the last line is linked to the box's right side.
QList<FigObject *> someObjects(CFigContext *ctx) {
  QList<FigObject *> objects;
  FigLine *box = testsupport::makeBox(ctx->getNextId(), 300, 300, 1200, 900);
  box->areaFill = 20;
  box->fillColor = 2;
  box->depth = 60;
  objects.append(box);
  FigEllipse *ellipse = testsupport::makeEllipse(ctx->getNextId(), 1200, 1200, 450, 300);
  ellipse->depth = 40;
  objects.append(ellipse);
  FigSpline *spline = testsupport::makeSpline(
      ctx->getNextId(), 0, {{450, 1800}, {900, 1050}, {1500, 1650}, {1800, 300}});
  spline->thickness = 3;
  spline->depth = 50;
  objects.append(spline);
  FigLine *line = testsupport::makeLine(ctx->getNextId(), 1, {{300, 1500}, {1650, 1500}});
  line->thickness = 2;
  line->lineStyle = 1;
  objects.append(line);
  FigLine *linked = testsupport::makeLine(ctx->getNextId(), 1, {{1200, 600}, {1800, 1200}});
  linked->thickness = 1;
  testsupport::linkTo(linked->points, box, box, 1, 2);
  objects.append(linked);
  return objects;
}

// The image a whole redraw paints of a drawing holding `objects` (clones are
// added) with the given view.
QImage wholeRedraw(const QList<QList<FigObject *>> &drawings, float zoom, QPoint shift) {
  testsupport::Canvas canvas(SIZE, SIZE);
  canvas.ctx.zoom = zoom;
  canvas.ctx.shiftX = shift.x();
  canvas.ctx.shiftY = shift.y();
  for (const QList<FigObject *> &objects : drawings)
    for (FigObject *obj : objects)
      list_add(&canvas.ctx, &canvas.ctx.drawing.objects, obj->clone());
  redisplay_canvas(&canvas.ctx, 0, 0, SIZE - 1, SIZE - 1);
  return canvas.finish().copy();
}

QList<FigObject *> movedClones(const QList<FigObject *> &objects, int dx, int dy) {
  QList<FigObject *> moved;
  for (FigObject *obj : objects) {
    FigObject *c = obj->clone();
    translate_object(c, dx, dy);
    moved.append(c);
  }
  return moved;
}

class FloatingPreviewTest : public ::testing::Test {
protected:
  FloatingPreviewTest() : driver(SIZE, SIZE) {
    originals = someObjects(&driver.ctx());
    for (FigObject *obj : std::as_const(originals))
      list_add(&driver.ctx(), driver.ctx().getWorkingRoot(), obj);
    driver.selectCommand(cmd::SelectObjects);
    driver.redraw();
  }
  ~FloatingPreviewTest() override {
    setClipboard(nullptr);
    qDeleteAll(expectedObjects);
  }

  // Copies the originals and pastes them with the pointer at (x, y).
  void paste(int x, int y) {
    setClipboard(cloneObjectsAndMaintainLinks(&driver.ctx(), &originals));
    driver.paste(x, y);
    ASSERT_EQ(cur_command, cmd::ClipPaste);
  }
  // Clones of the originals moved by (dx, dy), freed with the test.
  const QList<FigObject *> &moved(int dx, int dy) {
    qDeleteAll(expectedObjects);
    expectedObjects = movedClones(originals, dx, dy);
    return expectedObjects;
  }
  quint64 objectsPaintedBy(const std::vector<GestureDriver::Row> &rows) {
    const quint64 before = redrawnObjectCount();
    driver.feed(rows);
    return redrawnObjectCount() - before;
  }

  GestureDriver driver;
  QList<FigObject *> originals; // borrows: the driver's drawing owns them
  QList<FigObject *> expectedObjects;
};

TEST_F(FloatingPreviewTest, PastedCopiesFollowThePointerWithoutRepaintingTheDrawing) {
  paste(1050, 1050);
  // Moves by whole pixels show the copies exactly where the drawing would
  // paint them.
  const int x = fix_x + 3000, y = fix_y + 1500;
  driver.feed({{Kind::Move, x - 600, y}});
  EXPECT_EQ(objectsPaintedBy({{Kind::Move, x - 300, y + 300}, {Kind::Move, x, y}}), 0u)
      << "a pointer move repaints no object";
  EXPECT_TRUE(driver.image() == wholeRedraw({originals, moved(3000, 1500)}, 1.0f, QPoint()))
      << "the copies show where a press would place them, over the drawing";

  driver.feed({{Kind::Press, x, y}});
  EXPECT_EQ(cur_command, cmd::SelectObjects);
  ASSERT_EQ(driver.objects().size(), 2 * originals.size());
  for (qsizetype i = 0; i < originals.size(); ++i) {
    FigObject *placed = driver.objects().at(originals.size() + i);
    EXPECT_TRUE(placed->tagged);
    EXPECT_NE(placed->id, originals[i]->id);
    int a[4], b[4];
    placed->getBounds(&driver.ctx(), &a[0], &a[1], &a[2], &a[3], false, false);
    originals[i]->getBounds(&driver.ctx(), &b[0], &b[1], &b[2], &b[3], false, false);
    EXPECT_EQ(QRect(QPoint(a[0], a[1]), QPoint(a[2], a[3])),
              QRect(QPoint(b[0], b[1]), QPoint(b[2], b[3])).translated(3000, 1500));
  }
  // The placed copies link as the originals do, to one another.
  auto *placedLink = static_cast<FigLine *>(driver.objects().last())->points->link;
  ASSERT_NE(placedLink, nullptr);
  EXPECT_EQ(placedLink->targetObjId, driver.objects().at(originals.size())->id);
  // Everything else the file keeps is the originals' own, moved, with the
  // copies' ids.
  {
    CFigContext expected;
    for (FigObject *obj : std::as_const(originals))
      expected.drawing.objects.append(obj->clone());
    QHash<long, long> newIds;
    for (qsizetype i = 0; i < originals.size(); ++i)
      newIds.insert(originals[i]->id, driver.objects().at(originals.size() + i)->id);
    for (FigObject *obj : movedClones(originals, 3000, 1500)) {
      obj->id = newIds.value(obj->id);
      if (obj->objectType == O_POLYLINE)
        for (FigPoint *p = static_cast<FigLine *>(obj)->points; p; p = p->next)
          if (p->link)
            p->link->targetObjId = newIds.value(p->link->targetObjId);
      expected.drawing.objects.append(obj);
    }
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("expected.fig"));
    ASSERT_TRUE(write_file(&expected, path));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(driver.figText(), QString::fromLatin1(file.readAll()));
  }
  const QImage placed = driver.image().copy();
  EXPECT_TRUE(placed == driver.canvas()) << "nothing floats after the press";
  driver.redraw();
  EXPECT_TRUE(driver.image() == placed) << "the placed copies are painted into the canvas";
}

// A scroll or a zoom during the paste redraws the canvas (the copies at
// their clipboard place included, as the drawing holds them); the floating
// copies stay where the pointer put them, at the new scale.
TEST_F(FloatingPreviewTest, TheFloatingCopiesStayRightAfterAScrollOrAZoom) {
  paste(1050, 1050);
  const int x = fix_x + 3000, y = fix_y + 1500;
  driver.feed({{Kind::Move, x, y}});

  struct View {
    float zoom;
    QPoint shift;
  };
  for (const View &view :
       {View{1.0f, QPoint(45, -30)}, View{2.0f, QPoint(250, 100)}, View{0.5f, QPoint(0, 0)}}) {
    driver.ctx().zoom = view.zoom;
    driver.ctx().shiftX = view.shift.x();
    driver.ctx().shiftY = view.shift.y();
    driver.redraw();
    EXPECT_TRUE(driver.image() ==
                wholeRedraw({originals, originals, moved(3000, 1500)}, view.zoom, view.shift))
        << "zoom " << view.zoom << ", scroll " << view.shift.x() << ", " << view.shift.y();
  }
  driver.feed({{Kind::Press, 100, 100, Qt::RightButton}});
  EXPECT_TRUE(driver.image() == driver.canvas()) << "nothing floats after the cancel";
}

enum class Way { RightPress, Escape, ToolChange };

class FloatingWayOutTest : public FloatingPreviewTest, public ::testing::WithParamInterface<Way> {
protected:
  void leave() {
    switch (GetParam()) {
    case Way::RightPress:
      driver.feed({{Kind::Press, 100, 100, Qt::RightButton}});
      break;
    case Way::Escape:
      driver.cancelGesture(100, 100);
      break;
    case Way::ToolChange:
      driver.selectCommand(cmd::Box);
      break;
    }
  }
};

TEST_P(FloatingWayOutTest, APasteLeavesTheCanvasAsBefore) {
  const QImage before = driver.image().copy();
  const QString text = driver.figText();
  paste(1050, 1050);
  driver.feed({{Kind::Move, 3000, 3000}, {Kind::Move, 4500, 3600}});
  leave();
  EXPECT_FALSE(gestureInProgress());
  EXPECT_EQ(driver.ctx().undoQueue.undoList.size(), 0);
  EXPECT_EQ(driver.figText(), text);
  EXPECT_TRUE(driver.image() == before) << "the canvas as before the paste, nothing floating";
}

TEST_P(FloatingWayOutTest, ADragLeavesTheCanvasAsBefore) {
  set_tags(driver.ctx().getWorkingRoot(), true);
  driver.redraw();
  const QImage before = driver.image().copy();
  const QString text = driver.figText();
  // A press on the box's left side drags the whole selection.
  driver.feed({{Kind::Press, 300, 600}, {Kind::Move, 900, 900}});
  ASSERT_EQ(cur_command, cmd::DragSelected);
  EXPECT_EQ(objectsPaintedBy({{Kind::Move, 1500, 1200}, {Kind::Move, 2400, 1800}}), 0u)
      << "a pointer move repaints no object";
  EXPECT_FALSE(driver.image() == driver.canvas()) << "the selection floats";
  leave();
  EXPECT_FALSE(gestureInProgress());
  EXPECT_EQ(driver.ctx().undoQueue.undoList.size(), 0);
  EXPECT_EQ(driver.figText(), text);
  EXPECT_TRUE(driver.image() == before) << "the canvas as before the drag, nothing floating";
}

INSTANTIATE_TEST_SUITE_P(EveryWayOut, FloatingWayOutTest,
                         ::testing::Values(Way::RightPress, Way::Escape, Way::ToolChange));

TEST_F(FloatingPreviewTest, ADraggedSelectionLandsAsTheFrameShowedIt) {
  set_tags(driver.ctx().getWorkingRoot(), true);
  driver.redraw();
  driver.feed({{Kind::Press, 300, 600}, {Kind::Move, 900, 900}, {Kind::Move, 3300, 2100}});
  const QImage frame = driver.image().copy();
  driver.feed({{Kind::Release, 3300, 2100}});
  EXPECT_EQ(driver.ctx().undoQueue.undoList.size(), 1);
  EXPECT_EQ(testsupport::pointsOf(static_cast<FigLine *>(originals[0])).first(),
            QPoint(3300, 1800));
  EXPECT_TRUE(driver.image() == frame) << "the objects land where they floated, markers and all";
  const QImage landed = driver.image().copy();
  driver.redraw();
  EXPECT_TRUE(driver.image() == landed) << "the canvas shows what the drawing holds";
}

} // namespace

} // namespace TRAZEL_UNITY_ID
