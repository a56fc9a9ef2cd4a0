// The box, picture and regular-polygon modes driven without a window: each
// shape is one undo step with the expected points that the saved FIG text
// keeps; a right press abandons a gesture without a trace; the corner
// routines and the picture box resizing on their own.
#include "GestureDriver.h"

#include "model/FigContext.h"
#include "model/editorState.h"
#include "model/u_free.h"
#include "model/w_layers.h"
#include "modes/d_box.h"
#include "modes/d_picbox.h"
#include "modes/d_regpoly.h"
#include "modes/mode.h"
#include "modes/modeEntries.h"
#include "modes/modeHooks.h"
#include "modes/u_elastic.h"

#include <climits>
#include <cmath>
#include <functional>
#include <gtest/gtest.h>
#include <vector>

namespace TRAZEL_UNITY_ID {

namespace {

using testsupport::GestureDriver;
using testsupport::pointsOf;
using Kind = GestureDriver::Kind;
using Rows = std::vector<GestureDriver::Row>;

// Each point gets a leading space, so (100,200) and (400,200) give a tab, " 100 200 400 200" and a
// newline. The tab in front and the newline behind make a contains() match cover the whole points
// line, not just the start of a longer one.
QString pointLine(const QList<QPoint> &points) {
  QString line = QStringLiteral("\t");
  for (const QPoint &p : points)
    line += QStringLiteral(" %1 %2").arg(p.x()).arg(p.y());
  return line + QLatin1Char('\n');
}

// Copies the coordinates only; the chain stays with the caller, who still has to free it. A null
// chain gives an empty list.
QList<QPoint> chainPoints(const FigPoint *first) {
  QList<QPoint> result;
  for (const FigPoint *p = first; p; p = p->next)
    result.append(QPoint(p->x, p->y));
  return result;
}

// Runs the modes with both user-interface hooks replaced by recorders, so a test can see which
// object was shown, and in what state the drawing was when the picture dialog would have opened.
class ShapeModesTest : public ::testing::Test {
protected:
  void SetUp() override {
    modehooks::Hooks &h = modehooks::hooks();
    h.showAttributesBar = [this](CFigContext *, FigObject *object) { shown.append(object); };
    h.runPictureDialog = [this](CFigContext *ctx, FigLine *picture) {
      // The snapshot is taken before duringDialog runs, so it tells what the mode had finished by
      // itself, not what the dialog did afterwards.
      dialogRuns.append({picture, ctx->getWorkingRoot()->contains(picture),
                         int(ctx->undoQueue.undoList.size()), action_on});
      // Calling an empty std::function throws, and most tests leave this one unset.
      if (duringDialog)
        duringDialog(ctx, picture);
    };
    // A thick coloured object under every gesture: the bands invert it and
    // must give it back exactly.
    under = testsupport::makeBox(driver.ctx().getNextId(), 150, 150, 4500, 2400);
    under->thickness = 8;
    under->penColor = 4;
    under->fillColor = 2;
    under->areaFill = 20;
    // Goes into the list directly and records no undo step. The tests therefore start with one
    // object and an empty undo list, and object counts are always one higher than the number of
    // shapes drawn.
    list_add(&driver.ctx(), driver.ctx().getWorkingRoot(), under);
    driver.redraw();
  }

  // The cast is unchecked: it holds because new shapes are appended at the end and the objects
  // drawn here are lines. With nothing new drawn it returns the object made in SetUp, so check the
  // object count first.
  FigLine *lastLine() { return static_cast<FigLine *>(driver.objects().last()); }

  struct DialogRun {
    FigLine *picture; // borrows
    bool inDrawing;   // the box had joined the drawing
    int steps;        // undo steps at that time
    int actionOn;     // the gesture flag at that time
  };

  GestureDriver driver;
  FigLine *under = nullptr; // borrows: owned by the document
  QList<FigObject *> shown;
  QList<DialogRun> dialogRuns;
  // What the dialog does to the new picture before it is closed.
  std::function<void(CFigContext *, FigLine *)> duringDialog;
};

struct ShapeCase {
  const char *name;
  int command;
  Rows rows; // the gesture; its last row finishes the shape
  int subType;
  // The expected chain with its closing point, which repeats the first: a box has five points, a
  // polygon of four sides also five.
  QList<QPoint> points;
  CanvasProc init; // the first-press handler the mode returns to
};

// The box and the picture box get the same gesture, from (100,200) to (400,50), yet walk the
// corners in opposite senses: the box goes along x first, to (400,200), the picture along y first,
// to (100,50). The detour over (700,900) must leave no mark, since only the final press counts.
const std::vector<ShapeCase> &shapeCases() {
  // The polygon has its centre at (3000,3000) and the pointer 1000 to the right, which gives the
  // first corner (4000,3000). The next lies a quarter turn on towards smaller y, which is up on
  // the screen: (3000,2000).
  static const std::vector<ShapeCase> cases = {
      {"box",
       cmd::Box,
       {{Kind::Press, 100, 200},
        {Kind::Move, 700, 900},
        {Kind::Move, 400, 50},
        {Kind::Press, 400, 50}},
       T_BOX,
       {{100, 200}, {400, 200}, {400, 50}, {100, 50}, {100, 200}},
       init_box_drawing},
      {"picture box, the other turning sense",
       cmd::PicObj,
       {{Kind::Press, 100, 200},
        {Kind::Move, 700, 900},
        {Kind::Move, 400, 50},
        {Kind::Press, 400, 50}},
       T_PICTURE,
       {{100, 200}, {100, 50}, {400, 50}, {400, 200}, {100, 200}},
       init_picobj_drawing},
      {"regular polygon of 4",
       cmd::RegPoly,
       {{Kind::Press, 3000, 3000},
        {Kind::Move, 3500, 2100},
        {Kind::Move, 4000, 3000},
        {Kind::Press, 4000, 3000}},
       T_POLYGON,
       {{4000, 3000}, {3000, 2000}, {2000, 3000}, {3000, 4000}, {4000, 3000}},
       init_regpoly_drawing},
  };
  return cases;
}

TEST_F(ShapeModesTest, EachShapeIsOneStepThatUndoRemovesAndTheFileKeeps) {
  // The polygon case lists four corners, so its expected points hold only for this number of
  // sides.
  cur_numsides = 4;
  CFigContext &ctx = driver.ctx();
  for (const ShapeCase &c : shapeCases()) {
    SCOPED_TRACE(c.name);
    shown.clear();
    // Shapes of earlier cases stay in the drawing, but their steps go, so the count of 1 below can
    // only be this shape's step.
    ctx.undoQueue.clearUndoList();
    ctx.modified = false;
    const int before = driver.objects().size();
    driver.selectCommand(c.command);
    // The last row is held back so that the state in the middle of the gesture can be checked
    // before the press that finishes the shape.
    driver.feed(Rows(c.rows.begin(), c.rows.end() - 1));
    EXPECT_EQ(action_on, 1);
    EXPECT_EQ(ctx.undoQueue.undoList.size(), 0) << "nothing recorded while the band moves";
    driver.feed({c.rows.back()});

    // Stops here if nothing was added, as lastLine() would then return an older object and the
    // checks below would judge the wrong one.
    ASSERT_EQ(driver.objects().size(), before + 1);
    FigLine *shape = lastLine();
    EXPECT_EQ(shape->subType, c.subType);
    EXPECT_EQ(pointsOf(shape), c.points);
    EXPECT_EQ(ctx.undoQueue.undoList.size(), 1);
    EXPECT_TRUE(ctx.modified);
    EXPECT_TRUE(shape->tagged);
    EXPECT_FALSE(under->tagged);
    EXPECT_EQ(ctx.curObject, shape);
    EXPECT_EQ(shown, QList<FigObject *>({shape}));
    // Ready for the next shape, with no band left behind.
    EXPECT_EQ(canvas_leftbut_proc, c.init);
    EXPECT_EQ(canvas_locmove_proc, nullptr);
    EXPECT_EQ(canvas_middlebut_proc, nullptr);
    EXPECT_EQ(action_on, 0);
    EXPECT_EQ(elastic_proc, nullptr);
    // A full repaint draws the objects alone, so the image right after the final press must
    // already equal it. A leftover piece of band, or a shape painted differently from how it is
    // repainted, would show as a difference. The copy keeps the old pixels while the redraw
    // paints.
    const QImage committed = driver.image().copy();
    driver.redraw();
    EXPECT_EQ(driver.image(), committed);

    EXPECT_TRUE(driver.figText().contains(pointLine(c.points))) << driver.figText().toStdString();
    driver.redraw(); // undo and redo repaint into the back buffer
    ctx.undoQueue.undo();
    EXPECT_EQ(driver.objects().size(), before);
    EXPECT_FALSE(driver.figText().contains(pointLine(c.points)));
    ctx.undoQueue.redo();
    ASSERT_EQ(driver.objects().size(), before + 1);
    EXPECT_TRUE(driver.figText().contains(pointLine(c.points)));
  }
}

// Must leave the back buffer as it was, whatever the band went over, even
// after the window repainted everything in the middle of the gesture.
TEST_F(ShapeModesTest, ARightPressAbandonsTheGestureWithoutATrace) {
  cur_numsides = 5;
  CFigContext &ctx = driver.ctx();
  for (const ShapeCase &c : shapeCases()) {
    // Both starting values are needed: false shows that an abandoned gesture does not set the
    // flag, true that it does not clear it.
    for (bool modified : {false, true}) {
      for (bool repaint : {false, true}) {
        SCOPED_TRACE(std::string(c.name) + (modified ? ", modified" : "") +
                     (repaint ? ", repainted" : ""));
        ctx.modified = modified;
        driver.selectCommand(c.command);
        const QImage before = driver.image().copy();
        const int objects = driver.objects().size();
        const int steps = ctx.undoQueue.undoList.size();
        // The pointer ends at y 2700, below the bottom side of the thick object at 2400, so the
        // band crosses its coloured outline as well as its fill.
        driver.feed({{Kind::Press, 1500, 1200}, {Kind::Move, 3300, 2700}});
        // An inverting band is taken away by drawing it a second time in the same place. A repaint
        // in between has already wiped it, so the next move must not invert pixels that no longer
        // carry a band.
        if (repaint)
          driver.redraw();
        driver.feed({{Kind::Move, 600, 3900}, {Kind::Move, 2900, 300}});
        // Without this check the comparison after the right press would also pass if no band had
        // ever been drawn.
        EXPECT_NE(driver.image(), before) << "the band shows";
        driver.feed({{Kind::Press, 2900, 300, Qt::RightButton}});

        EXPECT_EQ(driver.image(), before);
        EXPECT_EQ(driver.objects().size(), objects);
        EXPECT_EQ(ctx.undoQueue.undoList.size(), steps);
        EXPECT_EQ(ctx.modified, modified);
        EXPECT_TRUE(dialogRuns.isEmpty());
        EXPECT_EQ(canvas_leftbut_proc, c.init);
        EXPECT_EQ(canvas_middlebut_proc, nullptr);
        EXPECT_EQ(action_on, 0);
        EXPECT_EQ(elastic_proc, nullptr);
      }
    }
  }
}

TEST_F(ShapeModesTest, TheCancelHandlersDrawWithoutAntialiasing) {
  for (CanvasProc cancel : {cancel_box_drawing, cancel_picobj, cancel_regpoly})
    EXPECT_TRUE(isCancelCreateObjFunction(cancel));
  // The negative case: a predicate that accepted every handler would pass the loop above.
  EXPECT_FALSE(isCancelCreateObjFunction(create_boxobject));
  EXPECT_EQ(modeEntryFor(cmd::Box), box_drawing_selected);
  EXPECT_EQ(modeEntryFor(cmd::PicObj), picobj_drawing_selected);
  EXPECT_EQ(modeEntryFor(cmd::RegPoly), regpoly_drawing_selected);
}

TEST_F(ShapeModesTest, BoxesTakeTheCurrentAttributes) {
  CFigContext &ctx = driver.ctx();
  // The values are mostly distinct, so a mix-up of two fields shows in the saved header. There the
  // join style 1 comes before the cap style 2, and the dash length set as 5.0 is expected as
  // 10.000 at this line width of 3.
  ctx.penColor = 1;
  ctx.fillColor = 3;
  ctx.areaFill = 35;
  cur_depth = 30;
  cur_linestyle = 2;
  cur_linewidth = 3;
  cur_styleval = 5.0f;
  cur_capstyle = 2;
  cur_joinstyle = 1;
  cur_boxradius = 7;
  struct {
    int boxType;
    const char *header;
  } cases[] = {
      {T_BOX, "2 2 2 3 1 3 30 0 35 10.000 1 2 7 0 0 5\n"},
      {T_ARCBOX, "2 4 2 3 1 3 30 0 35 10.000 1 2 7 0 0 5\n"},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.boxType);
    cur_boxtype = c.boxType;
    driver.selectCommand(cmd::Box);
    // No move comes between the presses: the second press must take its corner from its own
    // position, not from the last one the band was drawn at.
    driver.feed({{Kind::Press, 600, 600}, {Kind::Press, 1200, 900}});
    FigLine *box = lastLine();
    EXPECT_EQ(box->subType, c.boxType);
    EXPECT_EQ(box->radius, 7) << "a plain box stores the radius too";
    EXPECT_EQ(box->penStyle, 0);
    EXPECT_EQ(box->pic, nullptr);
    EXPECT_TRUE(driver.figText().contains(QString::fromLatin1(c.header)))
        << driver.figText().toStdString();
  }
}

TEST_F(ShapeModesTest, ARegularPolygonHasPenStyleMinusOne) {
  CFigContext &ctx = driver.ctx();
  ctx.penColor = 1;
  ctx.areaFill = 10;
  cur_capstyle = 1;
  cur_joinstyle = 2;
  // Set to a nonzero value to show that a polygon ignores it: its radius must still be 0.
  cur_boxradius = 9;
  cur_numsides = 3;
  driver.selectCommand(cmd::RegPoly);
  // The radius is 1000 and the first corner lies straight above the centre. A third of a turn on,
  // the offset is (-866,500), which gives (2134,3500); the last corner mirrors it at (3866,3500).
  driver.feed({{Kind::Press, 3000, 3000}, {Kind::Move, 3000, 2000}, {Kind::Press, 3000, 2000}});
  FigLine *polygon = lastLine();
  EXPECT_EQ(polygon->penStyle, -1);
  EXPECT_EQ(polygon->radius, 0);
  EXPECT_EQ(pointsOf(polygon),
            (QList<QPoint>{{3000, 2000}, {2134, 3500}, {3866, 3500}, {3000, 2000}}));
  EXPECT_TRUE(driver.figText().contains(QStringLiteral("2 3 0 1 1 7 50 -1 10 4.000 2 1 0 0 0 4\n")))
      << driver.figText().toStdString();
}

TEST_F(ShapeModesTest, APressOnTheCentreMakesNothingAndTheBandFollowsOn) {
  cur_numsides = 6;
  CFigContext &ctx = driver.ctx();
  driver.selectCommand(cmd::RegPoly);
  driver.feed({{Kind::Press, 3000, 3000}, {Kind::Move, 3900, 2400}});
  const QImage banded = driver.image().copy();
  // At the centre the radius is zero and there is no polygon to make. The press is refused without
  // ending the gesture, and the band keeps the place of the last move.
  driver.feed({{Kind::Press, 3000, 3000}});
  EXPECT_EQ(driver.objects().size(), 1);
  EXPECT_EQ(ctx.undoQueue.undoList.size(), 0);
  EXPECT_EQ(action_on, 1);
  EXPECT_EQ(driver.image(), banded) << "the band stays";
  // Moving away and back gives the same pixels only if each step erased the band exactly where it
  // was last drawn.
  driver.feed({{Kind::Move, 2100, 3300}, {Kind::Move, 3900, 2400}});
  EXPECT_EQ(driver.image(), banded) << "the band goes on following the pointer";
  driver.feed({{Kind::Press, 3900, 2400}});
  ASSERT_EQ(driver.objects().size(), 2);
  EXPECT_EQ(testsupport::pointsOf(lastLine()).first(), QPoint(3900, 2400));
  EXPECT_EQ(ctx.undoQueue.undoList.size(), 1);
}

TEST_F(ShapeModesTest, ThePictureBoxIsOneStepAndThenTheDialogRunsOnIt) {
  CFigContext &ctx = driver.ctx();
  ctx.penColor = 1;
  ctx.fillColor = 3;
  ctx.areaFill = 35;
  // These line attributes are all nonzero, so the zeros expected below prove that a picture box
  // does not take them over, while depth and colours do carry across.
  cur_depth = 30;
  cur_linestyle = 2;
  cur_linewidth = 3;
  cur_capstyle = 2;
  cur_joinstyle = 1;
  cur_boxradius = 7;
  driver.selectCommand(cmd::PicObj);
  driver.feed({{Kind::Press, 600, 1500}, {Kind::Move, 1500, 2100}});
  EXPECT_EQ(elastic_proc, elastic_dottedbox);
  driver.feed({{Kind::Press, 1500, 2100}});

  ASSERT_EQ(driver.objects().size(), 2);
  FigLine *picture = lastLine();
  // Must stop here when the dialog did not run, because the checks below index the first entry.
  ASSERT_EQ(dialogRuns.size(), 1);
  EXPECT_EQ(dialogRuns[0].picture, picture);
  EXPECT_TRUE(dialogRuns[0].inDrawing);
  EXPECT_EQ(dialogRuns[0].steps, 1) << "the box is recorded before the dialog";
  EXPECT_EQ(dialogRuns[0].actionOn, 0);
  EXPECT_EQ(canvas_leftbut_proc, init_picobj_drawing) << "ready for the next picture";

  ASSERT_NE(picture->pic, nullptr);
  EXPECT_EQ(picture->pic->fileName, "<empty>");
  EXPECT_EQ(picture->pic->pixmap, nullptr);
  // The box's size on the screen: 15 FIG units a pixel here.
  EXPECT_EQ(picture->pic->imageWidth, 60);
  EXPECT_EQ(picture->pic->imageHeight, 40);
  EXPECT_EQ(picture->depth, 30);
  EXPECT_EQ(picture->penColor, 1);
  EXPECT_EQ(picture->fillColor, 3);
  EXPECT_EQ(picture->areaFill, -1);
  EXPECT_EQ(picture->lineStyle, 0);
  EXPECT_EQ(picture->thickness, 0);
  EXPECT_EQ(picture->styleVal, 0.0f);
  EXPECT_EQ(picture->penStyle, 0);
  EXPECT_EQ(picture->capStyle, 0);
  EXPECT_EQ(picture->joinStyle, 0);
  EXPECT_EQ(picture->radius, 0);
  EXPECT_EQ(shown, QList<FigObject *>({picture}));
  EXPECT_TRUE(driver.figText().contains(QStringLiteral("2 5 0 0 1 3 30 0 -1 0.000 0 0 0 0 0 5\n"
                                                       "\t0 <empty>\n")))
      << driver.figText().toStdString();
}

// Changes made in the dialog that opens on a new picture are part of
// drawing it.
TEST_F(ShapeModesTest, WhatTheDialogChangesJoinsTheStepThatMadeThePicture) {
  CFigContext &ctx = driver.ctx();
  // Gives the history an earlier step, so the test would notice if the dialog's changes were
  // joined to the wrong one or swallowed it.
  driver.selectCommand(cmd::Box);
  driver.feed({{Kind::Press, 3000, 3000}, {Kind::Press, 3600, 3300}});
  // Two resizes in a row must still add no step of their own. The last one wins: from the first
  // corner (600,1500), 900 by 450 puts the opposite corner at (1500,1950).
  duringDialog = [](CFigContext *c, FigLine *picture) {
    EXPECT_TRUE(resizePic(c, picture, 600, 300));
    EXPECT_TRUE(resizePic(c, picture, 900, 450));
  };
  driver.selectCommand(cmd::PicObj);
  driver.feed({{Kind::Press, 600, 1500}, {Kind::Press, 1500, 2100}});
  ASSERT_EQ(dialogRuns.size(), 1);
  const QList<QPoint> resized{{600, 1500}, {600, 1950}, {1500, 1950}, {1500, 1500}, {600, 1500}};
  EXPECT_EQ(pointsOf(lastLine()), resized);
  EXPECT_EQ(ctx.undoQueue.undoList.size(), 2) << "the box before it, and the picture";

  driver.redraw(); // undo and redo repaint into the back buffer
  ctx.undoQueue.undo();
  ASSERT_EQ(driver.objects().size(), 2) << "one undo takes the new picture away";
  EXPECT_EQ(lastLine()->subType, T_BOX);
  ctx.undoQueue.redo();
  ASSERT_EQ(driver.objects().size(), 3);
  EXPECT_EQ(lastLine()->subType, T_PICTURE);
  EXPECT_EQ(pointsOf(lastLine()), resized) << "as the dialog left it";
  ctx.undoQueue.undo();
  ctx.undoQueue.undo();
  EXPECT_EQ(driver.objects().size(), 1);
  EXPECT_TRUE(ctx.undoQueue.undoList.isEmpty());
}

// The first corner stays fixed and the direction of drawing is kept. A box drawn from (1000,900)
// to (700,750) and resized to 600 by 300 gets its opposite corner at (1000 - 600, 900 - 300) =
// (400,600).
TEST_F(ShapeModesTest, ResizingAPictureMovesTheCornerOppositeTheFirst) {
  struct {
    const char *name;
    QPoint from, to;
    int width, height;
    QList<QPoint> points;
  } cases[] = {
      {"drawn from lower right to upper left grows left and up",
       {1000, 900},
       {700, 750},
       600,
       300,
       {{1000, 900}, {1000, 600}, {400, 600}, {400, 900}, {1000, 900}}},
      {"drawn from upper left to lower right grows right and down",
       {700, 750},
       {1000, 900},
       600,
       300,
       {{700, 750}, {700, 1050}, {1300, 1050}, {1300, 750}, {700, 750}}},
      {"shrinking towards the first corner",
       {1000, 900},
       {700, 750},
       150,
       60,
       {{1000, 900}, {1000, 840}, {850, 840}, {850, 900}, {1000, 900}}},
      {"the same size is a step that moves nothing",
       {1000, 900},
       {700, 750},
       300,
       150,
       {{1000, 900}, {1000, 750}, {700, 750}, {700, 900}, {1000, 900}}},
  };
  CFigContext &ctx = driver.ctx();
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    driver.selectCommand(cmd::PicObj);
    driver.feed({{Kind::Press, c.from.x(), c.from.y()}, {Kind::Press, c.to.x(), c.to.y()}});
    FigLine *picture = lastLine();
    const QList<QPoint> drawn = pointsOf(picture);
    ctx.modified = false;
    const int steps = ctx.undoQueue.undoList.size();

    ASSERT_TRUE(resizePic(&ctx, picture, c.width, c.height));
    EXPECT_EQ(pointsOf(picture), c.points);
    // Outside the dialog a resize is a step of its own, even when the size stays the same.
    EXPECT_EQ(ctx.undoQueue.undoList.size(), steps + 1);
    EXPECT_TRUE(ctx.modified);
    ctx.undoQueue.undo();
    EXPECT_EQ(pointsOf(picture), drawn);
    ctx.undoQueue.redo();
    EXPECT_EQ(pointsOf(picture), c.points);
  }
}

TEST(ResizePic, WithoutADocumentOrARectangleNothingHappens) {
  CFigContext ctx;
  FigLine *stub = testsupport::makeLine(1, T_PICTURE, {{0, 0}, {100, 0}});
  ctx.drawing.objects.append(stub);
  EXPECT_FALSE(resizePic(&ctx, nullptr, 10, 10));
  EXPECT_FALSE(resizePic(nullptr, stub, 10, 10));
  EXPECT_FALSE(resizePic(&ctx, stub, 10, 10)) << "fewer than three points";
  // Its points form a proper closed rectangle, so the refusal must come from the object's type,
  // not from its points.
  FigLine *polyline =
      testsupport::makeLine(2, T_POLYLINE, {{0, 0}, {100, 0}, {100, 100}, {0, 100}, {0, 0}});
  ctx.drawing.objects.append(polyline);
  EXPECT_FALSE(resizePic(&ctx, polyline, 10, 10)) << "it would lose its shape";
  EXPECT_EQ(pointsOf(polyline), (QList<QPoint>{{0, 0}, {100, 0}, {100, 100}, {0, 100}, {0, 0}}));
  EXPECT_TRUE(ctx.undoQueue.undoList.isEmpty());
  EXPECT_FALSE(ctx.modified);
}

TEST(RegularPolygonCorners, BothFormsWalkTheCornersTheirWay) {
  // The number of sides is global state and this test has no fixture, so it is reset here and
  // again at the end to keep other tests unaffected.
  resetEditorState();
  const double pi = std::acos(-1.0);
  // The argument types choose the form: integers give the pointer position, doubles a radius and a
  // start angle in radians, which walks the other way round. In the huge radius case the offset is
  // limited to the int range first and the sum with the centre after that: INT_MIN added to
  // 2000000000 still fits, while INT_MAX added to it is cut back to INT_MAX.
  struct {
    const char *name;
    int sides;
    // A callable and not a ready chain, because the routines read cur_numsides, which the loop
    // sets only just before the call.
    std::function<FigPoint *()> corners;
    QList<QPoint> points;
  } cases[] = {
      {"from the pointer, 4 sides",
       4,
       [] { return calculateRepolyPoints(0, 0, 1000, 0); },
       {{1000, 0}, {0, -1000}, {-1000, 0}, {0, 1000}, {1000, 0}}},
      {"from the pointer above the centre, 3 sides",
       3,
       [] { return calculateRepolyPoints(0, 0, 0, -1000); },
       {{0, -1000}, {-866, 500}, {866, 500}, {0, -1000}}},
      {"from the pointer about another centre",
       4,
       [] { return calculateRepolyPoints(500, 700, 800, 1100); },
       {{800, 1100}, {900, 400}, {200, 300}, {100, 1000}, {800, 1100}}},
      {"script form, start 0",
       4,
       [] { return calculateRepolyPoints(0, 0, 1000.0, 0.0); },
       {{1000, 0}, {0, 1000}, {-1000, 0}, {0, -1000}, {1000, 0}}},
      {"script form, negative start",
       4,
       [pi] { return calculateRepolyPoints(0, 0, 1000.0, -pi / 2); },
       {{0, -1000}, {1000, 0}, {0, 1000}, {-1000, 0}, {0, -1000}}},
      {"script form, a radius beyond the coordinate range",
       4,
       [] { return calculateRepolyPoints(2000000000, 0, 1e12, 0.0); },
       {{INT_MAX, 0},
        {2000000000, INT_MAX},
        {2000000000 + INT_MIN, 0},
        {2000000000, INT_MIN},
        {INT_MAX, 0}}},
      {"script form, one side",
       1,
       [] { return calculateRepolyPoints(10, 20, 100.0, 0.0); },
       {{110, 20}, {110, 20}}},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    cur_numsides = c.sides;
    FigPoint *chain = c.corners();
    EXPECT_EQ(chainPoints(chain), c.points);
    // The caller owns the returned chain.
    free_points(chain);
  }
  // With no sides both forms return null, so there is nothing to free.
  cur_numsides = 0;
  EXPECT_EQ(calculateRepolyPoints(0, 0, 1000, 0), nullptr);
  EXPECT_EQ(calculateRepolyPoints(0, 0, 1000.0, 0.0), nullptr);
  resetEditorState();
}

} // namespace

} // namespace TRAZEL_UNITY_ID
