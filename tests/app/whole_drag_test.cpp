// A mouse drag of the whole selection of a big figure, through the
// viewport's events as a user's: the objects land by the pointer's offset
// (snapped as the edges nearest to the first move say, when snapping is on),
// the canvas ends as a whole paint of the drawing shows it, and undo gives
// the saved file back byte for byte. Without snapping the exact bounds of
// the dragged objects are never measured: the grips stay undecided; with
// it they are measured once a drag, not at every move. While the objects
// float with the pointer, a repaint of the canvas (an arriving preview's
// area, a scroll) leaves them out of it. The figure is the dense
// drawing-like one, read from a file into the real main window, all of it
// in view.
#include "DenseFigureFixture.h"

#include "edit/gridSnap.h"
#include "fig/f_save.h"
#include "model/FigContext.h"
#include "model/FigObjects.h"
#include "model/ObjectFunctions.h"
#include "model/listBounds.h"
#include "modes/mode.h"
#include "render/grid.h"
#include "render/u_redraw.h"

#include <QApplication>
#include <QImage>

#include <cstdlib>
#include <functional>

namespace TRAZEL_UNITY_ID {

namespace {

constexpr int OBJECTS = 4000;
constexpr float WHOLE_FIGURE_ZOOM = 0.25f;
// Not an Orientation: grips never decided keep it.
constexpr int UNDECIDED = -7;

class WholeDragTest : public DenseFigureWindowTest {
protected:
  void SetUp() override {
    DocumentWindowTest::SetUp();
    installFontSubstitutions();
    ASSERT_NO_FATAL_FAILURE(openDense(OBJECTS, QStringLiteral("dense-drag.fig"), QSize(1040, 800)));
    viewFromCorner(WHOLE_FIGURE_ZOOM);
    tool(cmd::SelectObjects);
  }

  // The view at zoom from the page's corner, painted out.
  void viewFromCorner(float zoom) {
    ctx->zoom = zoom;
    ctx->shiftX = ctx->shiftY = 0;
    child->redisplayCanvas();
    paintedOut();
  }

  // The document as the program writes it, saved to a private file `name`.
  QByteArray saved(const QString &name) {
    const QString out = testsupport::tempPath(name);
    EXPECT_TRUE(write_file(ctx, out));
    return testsupport::readFile(out);
  }

  // The first point of a tagged top-level polyline well inside the view,
  // where a press drags the whole selection.
  QPoint grabPoint() const {
    const double k = ctx->pixPerInchX / 1200.0 * ctx->zoom;
    const QRect view = child->viewport()->rect().adjusted(100, 100, -200, -200);
    for (const FigObject *obj : std::as_const(ctx->drawing.objects))
      if (obj->tagged && obj->objectType == O_POLYLINE &&
          static_cast<const FigLine *>(obj)->points) {
        const FigPoint *p = static_cast<const FigLine *>(obj)->points;
        const QPoint at(qRound(p->x * k) - ctx->shiftX, qRound(p->y * k) - ctx->shiftY);
        if (view.contains(at))
          return at;
      }
    return QPoint(-1, -1);
  }

  // The FIG point of a viewport pixel, as a move without a gesture finds it.
  QPoint figPointOf(QPoint pixel) {
    childframetest::moveTo(child, pixel);
    return QPoint(child->figX, child->figY);
  }

  // A press on grab, two moves and the release 40 by 20 pixels away,
  // recorded as one undo step.
  void dragAsOneStep(QPoint grab) {
    const qsizetype steps = ctx->undoQueue.undoList.size();
    mouse(QEvent::MouseButtonPress, grab, Qt::LeftButton, Qt::LeftButton);
    mouse(QEvent::MouseMove, grab + QPoint(10, 10), Qt::NoButton, Qt::LeftButton);
    ASSERT_EQ(cur_command, cmd::DragSelected);
    QApplication::processEvents();
    mouse(QEvent::MouseMove, grab + QPoint(40, 20), Qt::NoButton, Qt::LeftButton);
    QApplication::processEvents();
    mouse(QEvent::MouseButtonRelease, grab + QPoint(40, 20), Qt::LeftButton, Qt::NoButton);
    ASSERT_FALSE(gestureInProgress());
    ASSERT_EQ(ctx->undoQueue.undoList.size(), steps + 1) << "one step";
  }

  // Once a drag from the document saved as `opened` has landed: the
  // canvas shows what a whole redraw shows after the drag, its undo and its
  // redo, and the file saved (as `name`-*.fig) differs from `opened`, then
  // is `opened` byte for byte, then the drag's again. Ends undone.
  void expectDragUndoesAndRedoesByteForByte(const QByteArray &opened, const QString &name) {
    expectShownAsWholeRedraw("after the drag");
    const QByteArray dragged = saved(name + QStringLiteral("-dragged.fig"));
    EXPECT_NE(dragged, opened);
    window->undo();
    EXPECT_EQ(saved(name + QStringLiteral("-undone.fig")), opened) << "byte for byte";
    expectShownAsWholeRedraw("after the undo");
    window->redo();
    EXPECT_EQ(saved(name + QStringLiteral("-redone.fig")), dragged);
    expectShownAsWholeRedraw("after the redo");
    window->undo();
  }

  // Grid 3 shown and snapped to, or neither.
  void snapToGrid(bool on) {
    ctx->gridOn = on;
    ctx->gridIndex = 3;
    gridPreferences.snapFlags = on ? SNAP_TO_GRID : 0;
  }
};

} // namespace

TEST_F(WholeDragTest, EverythingLandsByThePointersOffsetAndUndoesByteForByte) {
  const bool ownGrids = gridDefinitions.isEmpty();
  if (ownGrids)
    createDefaultGridDefinitions();
  const struct {
    const char *what;
    bool snapping;
  } cases[] = {{"without snapping", false}, {"snapping to the grid", true}};
  for (const auto &c : cases) {
    SCOPED_TRACE(c.what);
    window->selectAll();
    paintedOut();
    const QPoint grab = grabPoint();
    ASSERT_GE(grab.x(), 0) << "no tagged line in view";
    const QPoint firstMove = grab + QPoint(10, 10);
    const QPoint release = grab + QPoint(40, 20);
    const QPoint firstFig = figPointOf(firstMove);
    QPoint releaseFig = figPointOf(release);
    snapToGrid(c.snapping);
    // Where the objects are and how the file reads before the drag.
    QList<FigObject *> top = ctx->drawing.objects;
    QList<QPoint> anchors;
    for (const FigObject *obj : std::as_const(top))
      anchors.append(anchorOf(obj));
    int xmin = 0, ymin = 0, xmax = 0, ymax = 0;
    objectlist_bound(ctx, &top, &xmin, &ymin, &xmax, &ymax, false, false, true);
    const QByteArray opened = saved(QStringLiteral("drag-opened.fig"));
    const qsizetype steps = ctx->undoQueue.undoList.size();

    horizGrip = vertGrip = UNDECIDED;
    mouse(QEvent::MouseButtonPress, grab, Qt::LeftButton, Qt::LeftButton);
    const QPoint grabbed(fix_x, fix_y);
    // Snapping puts the edges nearest to the first move on the grid.
    const int h =
        std::abs(firstFig.x() - xmin) < std::abs(firstFig.x() - xmax) ? ORIENT_LEFT : ORIENT_RIGHT;
    const int v =
        std::abs(firstFig.y() - ymin) < std::abs(firstFig.y() - ymax) ? ORIENT_TOP : ORIENT_BOTTOM;
    if (c.snapping) {
      int x = releaseFig.x(), y = releaseFig.y();
      roundCoordsSnapCurObjectToGrid(ctx, static_cast<Orientation>(h), static_cast<Orientation>(v),
                                     grabbed.x(), grabbed.y(), &x, &y);
      ASSERT_NE(QPoint(x, y), releaseFig) << "the grid must move the release";
      releaseFig = QPoint(x, y);
    }
    mouse(QEvent::MouseMove, firstMove, Qt::NoButton, Qt::LeftButton);
    ASSERT_EQ(cur_command, cmd::DragSelected);
    QApplication::processEvents();
    mouse(QEvent::MouseMove, release, Qt::NoButton, Qt::LeftButton);
    QApplication::processEvents();
    mouse(QEvent::MouseButtonRelease, release, Qt::LeftButton, Qt::NoButton);
    ASSERT_FALSE(gestureInProgress());
    ASSERT_EQ(ctx->undoQueue.undoList.size(), steps + 1) << "one step";
    if (c.snapping) {
      EXPECT_EQ(horizGrip, h);
      EXPECT_EQ(vertGrip, v);
    } else {
      EXPECT_EQ(horizGrip, UNDECIDED) << "the dragged objects' exact bounds were measured";
      EXPECT_EQ(vertGrip, UNDECIDED);
    }
    const QPoint offset = releaseFig - grabbed;
    ASSERT_NE(offset, QPoint());
    ASSERT_EQ(ctx->drawing.objects, top) << "the same objects, in the same order";
    int elsewhere = 0;
    for (qsizetype i = 0; i < top.size(); ++i)
      elsewhere += anchorOf(top[i]) != anchors[i] + offset;
    EXPECT_EQ(elsewhere, 0) << "objects moved by other than the pointer's offset";
    expectDragUndoesAndRedoesByteForByte(opened, QStringLiteral("drag"));
    snapToGrid(false);
  }
  if (ownGrids)
    deleteGridDefinitions();
}

TEST_F(WholeDragTest, SnappingMeasuresTheDraggedObjectsOnceADrag) {
  const bool ownGrids = gridDefinitions.isEmpty();
  if (ownGrids)
    createDefaultGridDefinitions();
  window->selectAll();
  paintedOut();
  const QPoint grab = grabPoint();
  ASSERT_GE(grab.x(), 0) << "no tagged line in view";
  snapToGrid(true);
  QList<FigObject *> top = ctx->drawing.objects;
  QList<QPoint> anchors;
  for (const FigObject *obj : std::as_const(top))
    anchors.append(anchorOf(obj));
  const QByteArray opened = saved(QStringLiteral("snap-opened.fig"));

  mouse(QEvent::MouseButtonPress, grab, Qt::LeftButton, Qt::LeftButton);
  const QPoint grabbed(fix_x, fix_y);
  const quint64 measuredBefore = taggedSnapMeasures();
  // The first move starts the drag; each later one snaps.
  const QPoint path[] = {{10, 10}, {17, 12}, {23, 15}, {31, 18}, {36, 19}, {40, 20}};
  for (const QPoint &step : path) {
    mouse(QEvent::MouseMove, grab + step, Qt::NoButton, Qt::LeftButton);
    QApplication::processEvents();
  }
  ASSERT_EQ(cur_command, cmd::DragSelected);
  EXPECT_EQ(taggedSnapMeasures() - measuredBefore, 1u)
      << "the dragged objects' bounds are measured once, not at every move";
  // Where the release lands them, as a fresh measure snaps it.
  int x = figPointOf(grab + path[5]).x(), y = figPointOf(grab + path[5]).y();
  mouse(QEvent::MouseMove, grab + path[5], Qt::NoButton, Qt::LeftButton);
  roundCoordsSnapCurObjectToGrid(ctx, static_cast<Orientation>(horizGrip),
                                 static_cast<Orientation>(vertGrip), grabbed.x(), grabbed.y(), &x,
                                 &y);
  mouse(QEvent::MouseButtonRelease, grab + path[5], Qt::LeftButton, Qt::NoButton);
  ASSERT_FALSE(gestureInProgress());
  const QPoint offset = QPoint(x, y) - grabbed;
  ASSERT_NE(offset, QPoint());
  int elsewhere = 0;
  for (qsizetype i = 0; i < top.size(); ++i)
    elsewhere += anchorOf(top[i]) != anchors[i] + offset;
  EXPECT_EQ(elsewhere, 0) << "objects moved by other than the snapped offset";
  window->undo();
  EXPECT_EQ(saved(QStringLiteral("snap-undone.fig")), opened) << "byte for byte";
  snapToGrid(false);
  if (ownGrids)
    deleteGridDefinitions();
}

TEST_F(WholeDragTest, ARepaintDuringTheDragLeavesTheLiftedObjectsOut) {
  // A tagged line's point, and an area of a few objects around it.
  window->selectAll();
  paintedOut();
  const QPoint grab = grabPoint();
  ASSERT_GE(grab.x(), 0) << "no tagged line in view";
  const QPoint grabFig = figPointOf(grab);
  const int reach = 30 * 1200 / int(ctx->pixPerInchX * ctx->zoom);
  const QRect nearGrab(grabFig - QPoint(reach, reach), grabFig + QPoint(reach, reach));
  const unsigned areasBefore = child->areaRepaints;
  const unsigned wholeBefore = child->wholePaintStarts;
  const struct {
    const char *what;
    std::function<void()> repaint;
  } cases[] = {
      {"an arriving preview's area, painted in slices",
       [&] { hooks::repaintAreasLater(ctx, {child->viewFigArea()}); }},
      {"an area painted at once",
       [&] {
         child->beginPaint();
         refresh_area(ctx, nearGrab.left(), nearGrab.top(), nearGrab.right(), nearGrab.bottom(),
                      static_cast<FigObject *>(nullptr), false);
         child->endPaint();
       }},
      {"a whole redraw (a scroll)", [&] { child->redisplayCanvas(); }},
  };
  mouse(QEvent::MouseButtonPress, grab, Qt::LeftButton, Qt::LeftButton);
  mouse(QEvent::MouseMove, grab + QPoint(10, 10), Qt::NoButton, Qt::LeftButton);
  QApplication::processEvents();
  mouse(QEvent::MouseMove, grab + QPoint(40, 20), Qt::NoButton, Qt::LeftButton);
  ASSERT_EQ(cur_command, cmd::DragSelected);
  paintedOut();
  // The canvas once the drag took the objects off it, and the view with
  // them floating over it.
  const QImage lifted = child->backBuffer->copy();
  const QImage shown = child->shownCanvas();
  for (const auto &c : cases) {
    SCOPED_TRACE(c.what);
    c.repaint();
    paintedOut();
    EXPECT_TRUE(*child->backBuffer == lifted) << "the lifted objects were painted where they rest";
    EXPECT_TRUE(child->shownCanvas() == shown);
  }
  EXPECT_GT(child->areaRepaints, areasBefore) << "no area was repainted in slices";
  EXPECT_GT(child->wholePaintStarts, wholeBefore) << "no whole redraw ran";
  mouse(QEvent::MouseButtonRelease, grab + QPoint(40, 20), Qt::LeftButton, Qt::NoButton);
  ASSERT_FALSE(gestureInProgress());
  expectShownAsWholeRedraw("after the drag");
  window->undo();
  expectShownAsWholeRedraw("after the undo");
}

TEST_F(WholeDragTest, TheObjectsShowWhereTheyLandBeyondWhereTheyRested) {
  // The whole figure in view with room right of it and below it: the drag
  // takes objects where nothing lay before.
  viewFromCorner(0.05f);
  window->selectAll();
  paintedOut();
  QList<FigObject *> top = ctx->drawing.objects;
  int xmin = 0, ymin = 0, xmax = 0, ymax = 0;
  objectlist_bound(ctx, &top, &xmin, &ymin, &xmax, &ymax, false, false, true);
  const double k = ctx->pixPerInchX / 1200.0 * ctx->zoom;
  ASSERT_LT(qRound(xmax * k) + 60, child->viewport()->width()) << "no room right of them";
  ASSERT_LT(qRound(ymax * k) + 40, child->viewport()->height()) << "no room below them";
  const QPoint grab = grabPoint();
  ASSERT_GE(grab.x(), 0) << "no tagged line in view";
  ASSERT_NO_FATAL_FAILURE(dragAsOneStep(grab));
  expectShownAsWholeRedraw("after the drag");
  window->undo();
  expectShownAsWholeRedraw("after the undo");
  window->redo();
  expectShownAsWholeRedraw("after the redo");
}

TEST_F(WholeDragTest, APartOfTheFigureLandsAsAWholePaintShowsIt) {
  // The whole figure small in view: the dragged objects lie among others
  // that stay, and the landing repaints only around where they went. What
  // the drag's first frame repainted where they rested, and the landing
  // leaves as it is, shows as a whole paint does: antialiased, though the
  // drag began in the select mode, which lays its band without. The select
  // mode shows every object's markers: those of objects beside a repainted
  // area that reach into it by a pixel or two are painted again too.
  viewFromCorner(0.05f);
  const QList<FigObject *> top = ctx->drawing.objects;
  const struct {
    const char *what;
    qsizetype first, count, stride;
  } cases[] = {{"the first 300 objects", 0, 300, 1},
               {"every eleventh object", 5, 300, 11},
               {"300 objects at the end", top.size() - 300, 300, 1}};
  for (const auto &c : cases) {
    SCOPED_TRACE(c.what);
    QList<FigObject *> part;
    for (qsizetype i = c.first; part.size() < c.count && i < top.size(); i += c.stride)
      part.append(top[i]);
    ASSERT_EQ(part.size(), c.count);
    set_tags(&part, true);
    child->redisplayCanvas();
    paintedOut();
    const QPoint grab = grabPoint();
    ASSERT_GE(grab.x(), 0) << "no tagged line in view";
    const QByteArray opened = saved(QStringLiteral("part-opened.fig"));
    ASSERT_NO_FATAL_FAILURE(dragAsOneStep(grab));
    expectDragUndoesAndRedoesByteForByte(opened, QStringLiteral("part"));
    set_tags(&ctx->drawing.objects, false);
  }
}

} // namespace TRAZEL_UNITY_ID
