// Circles, ellipses and arcs drawn without a window: presses, moves and right
// presses go to the handler slots as the document window sends them; the
// drawing, the undo history, the saved FIG text and the back buffer are
// checked.
#include "FigLines.h"
#include "GestureDriver.h"
#include "fig_test_util.h"

#include "model/ObjectFunctions.h"
#include "model/editorState.h"
#include "model/w_layers.h"
#include "modes/d_arc.h"
#include "modes/d_ellipse.h"
#include "modes/mode.h"
#include "modes/modeEntries.h"
#include "modes/u_elastic.h"

#include <QStringList>
#include <gtest/gtest.h>

namespace TRAZEL_UNITY_ID {

namespace {

using testsupport::GestureDriver;
using Kind = GestureDriver::Kind;
using Rows = std::vector<GestureDriver::Row>;
using testsupport::figObjectLines;

// Coordinates are FIG units, not pixels: in this view a press at (120, 130) marks pixel (270,
// 280). The button is left to the Row's default, while rightPress names its own.
GestureDriver::Row press(int x, int y) {
  return {Kind::Press, x, y};
}
GestureDriver::Row move(int x, int y) {
  return {Kind::Move, x, y};
}
GestureDriver::Row rightPress(int x, int y) {
  return {Kind::Press, x, y, Qt::RightButton};
}

// The document as the reader reads a saved copy of it, written again.
QString readBack(const QString &text) {
  // A second context reads the text, so the driver's document and undo history stay as they are
  // for the checks that follow. A copy that cannot be read gives a null string, which then fails
  // the comparison with the expected line.
  CFigContext reread;
  if (!figtest::loadBytes(&reread, text.toLatin1(), QStringLiteral("round-readback.fig")))
    return QString();
  return QString::fromLatin1(figtest::writeBytes(&reread, QStringLiteral("round-rewritten.fig")));
}

// One pixel is one FIG unit and FIG (0, 0) is at pixel (150, 150): the
// shapes below are a few pixels large and partly left of and above the
// origin.
void showAround(GestureDriver &driver) {
  // In this view a pixel is the FIG coordinate minus the shift, so x = 120 lands on pixel 120 +
  // 150 = 270. The redraw comes after the assignments because tests copy the image right
  // afterwards as their reference.
  driver.ctx().zoom = 15.0f;
  driver.ctx().shiftX = -150;
  driver.ctx().shiftY = -150;
  driver.redraw();
}

class RoundShapeTest : public ::testing::Test {
protected:
  void SetUp() override { showAround(driver); }
  GestureDriver driver;
};

// The circle by diameter from (0, 0) to (101, 51) shows how a line comes about: the centre (50.5,
// 25.5) is cut to (50, 25), and the distance from there to (101, 51), 57.2, is rounded to the
// radius 57. The ellipse by radii takes the differences 100 and 50 and adds one to each. In the
// arc lines the twelfth number is the direction: 0 for the points taken left to right over the
// top, 1 for the same points in reverse.
struct ShapeCase {
  const char *name;
  int command;
  // Presses decide the result, moves only the feedback: one ellipse case moves to (60, 80), then
  // presses at (101, 51), and expects the same line as the case whose last move was there.
  Rows rows;
  const char *line; // the object's line in the saved file
};

// The objects of the four circle and ellipse modes and of the arc mode, made
// with the current ellipse angle at 30 degrees.
const ShapeCase SHAPES[] = {
    {"circle by radius: the angle stays 0",
     cmd::CirclyByRadius,
     {press(0, 0), move(30, 40), move(3, 4), press(3, 4)},
     "1 3 0 1 0 7 50 0 -1 4.000 1 0.0000 0 0 5 5 0 0 3 4"},
    {"circle by diameter",
     cmd::CircleByDiameter,
     {press(0, 0), move(101, 51), press(101, 51)},
     "1 4 0 1 0 7 50 0 -1 4.000 1 0.0000 50 25 57 57 0 0 101 51"},
    {"ellipse by radii adds one",
     cmd::EllipseByRadius,
     {press(0, 0), move(100, -50), press(100, -50)},
     "1 1 0 1 0 7 50 0 -1 4.000 1 0.5236 0 0 101 51 0 0 100 -50"},
    {"ellipse by diameters",
     cmd::EllipseByDiameter,
     {press(0, 0), move(101, 51), press(101, 51)},
     "1 2 0 1 0 7 50 0 -1 4.000 1 0.5236 50 25 50 25 0 0 101 51"},
    {"ellipse by diameters, second press away from the band",
     cmd::EllipseByDiameter,
     {press(0, 0), move(60, 80), press(101, 51)},
     "1 2 0 1 0 7 50 0 -1 4.000 1 0.5236 50 25 50 25 0 0 101 51"},
    {"arc turning clockwise on the screen",
     cmd::CircularArc,
     {press(0, 0), move(100, -100), press(100, -100), move(200, 0), press(200, 0)},
     "5 1 0 1 0 7 50 0 -1 4.000 0 0 0 0 100.000 0.000 0 0 100 -100 200 0"},
    {"arc in reverse order",
     cmd::CircularArc,
     {press(200, 0), press(100, -100), move(50, 50), press(0, 0)},
     "5 1 0 1 0 7 50 0 -1 4.000 0 1 0 0 100.000 0.000 200 0 100 -100 0 0"},
    {"arc: a second press on the first point is ignored",
     cmd::CircularArc,
     {press(0, 0), press(0, 0), press(100, -100), press(100, -100), press(200, 0)},
     "5 1 0 1 0 7 50 0 -1 4.000 0 0 0 0 100.000 0.000 0 0 100 -100 200 0"},
};

// Each row gets a driver of its own instead of a shared fixture, since the expected counts of one
// object and one undo step hold only when the document starts empty.
TEST(RoundShapes, EachShapeIsOneStepThatTheSavedFileKeeps) {
  for (const ShapeCase &c : SHAPES) {
    SCOPED_TRACE(c.name);
    GestureDriver local;
    showAround(local);
    // 30 degrees in radians. It is set for the circle rows as well, whose saved lines must still
    // say 0.0000.
    cur_ellipseangle = 0.5236f;
    local.selectCommand(c.command);
    local.feed(c.rows);

    CFigContext &ctx = local.ctx();
    // This has to be an ASSERT: first() must not be called on an empty list, and the checks below
    // dereference what it returns.
    ASSERT_EQ(local.objects().size(), 1);
    FigObject *made = local.objects().first();
    EXPECT_EQ(ctx.undoQueue.undoList.size(), 1);
    EXPECT_TRUE(ctx.modified);
    EXPECT_TRUE(made->tagged);
    EXPECT_EQ(ctx.curObject, made);
    EXPECT_EQ(action_on, 0);
    EXPECT_EQ(canvas_locmove_proc, nullptr) << "the mode waits for the next first press";
    EXPECT_NE(canvas_leftbut_proc, nullptr);

    // No band, chord or cross is left: the buffer is what a full repaint
    // shows.
    const QImage committed = local.image().copy();
    local.redraw();
    EXPECT_EQ(local.image(), committed);

    const QString saved = local.figText();
    EXPECT_EQ(figObjectLines(saved), QStringList{QString::fromLatin1(c.line)})
        << saved.toStdString();
    // Reading the file and writing it again must give the same line, so a value that is rounded on
    // saving, such as the angle with its four decimals, has to survive the second pass unchanged.
    EXPECT_EQ(figObjectLines(readBack(saved)), QStringList{QString::fromLatin1(c.line)});

    local.redraw(); // undo and redo repaint into the back buffer
    ctx.undoQueue.undo();
    EXPECT_TRUE(local.objects().isEmpty());
    EXPECT_TRUE(figObjectLines(local.figText()).isEmpty());
    ctx.undoQueue.redo();
    EXPECT_EQ(figObjectLines(local.figText()), QStringList{QString::fromLatin1(c.line)});
  }
}

// One image taken before the first gesture serves both point sets, so remains of the first would
// also show up in the second round.
TEST_F(RoundShapeTest, ThreeCollinearArcPointsMakeNothingAndLeaveNoTrace) {
  const QImage before = driver.image().copy();
  // No circle passes through three different points of one line. The second set returns to its
  // first point and so has only two different points. A second press on the first point is ignored
  // by the mode, but this third press does end the gesture, as action_on being 0 shows.
  for (const Rows &rows : {Rows{press(0, 0), press(100, 0), move(150, 0), press(200, 0)},
                           Rows{press(0, 0), press(100, 40), press(0, 0)}}) {
    driver.selectCommand(cmd::CircularArc);
    driver.feed(rows);
    EXPECT_TRUE(driver.objects().isEmpty());
    EXPECT_TRUE(driver.ctx().undoQueue.undoList.isEmpty());
    EXPECT_FALSE(driver.ctx().modified);
    EXPECT_EQ(action_on, 0);
    EXPECT_EQ(canvas_leftbut_proc, init_arc_drawing) << "the mode starts again";
    EXPECT_EQ(canvas_middlebut_proc, nullptr);
    EXPECT_EQ(driver.image(), before);
  }
}

TEST_F(RoundShapeTest, AutomaticArrowsGoOnArcsOfBothKinds) {
  // The two switches are set differently so that an arrow put on the wrong end is noticed.
  autoforwardarrow_mode = true;
  autobackwardarrow_mode = false;
  cur_arctype = T_PIE_WEDGE_ARC;
  driver.selectCommand(cmd::CircularArc);
  // Three presses without a move between them are enough to complete an arc.
  driver.feed({press(0, 0), press(100, -100), press(200, 0)});
  ASSERT_EQ(driver.objects().size(), 1);
  auto *arc = static_cast<FigArc *>(driver.objects().first());
  EXPECT_EQ(arc->subType, T_PIE_WEDGE_ARC);
  EXPECT_NE(arc->forwardArrow, nullptr);
  EXPECT_EQ(arc->backwardArrow, nullptr);
}

// Every cancelling moment of every mode, over a filled coloured box so that
// the erased feedback has to give back colours, not just white.
struct CancelCase {
  const char *name;
  int command;
  Rows rows; // before the right press
};

// Each row stops before the press that would complete the shape. The feedback runs over the box's
// edges as well as its inside: the circle from (100, 100) through (190, 140) has a radius of about
// 98 and reaches left to about x = 2, past the box's edge at 80, and the line to (180, 60) leaves
// through the top.
const CancelCase CANCELS[] = {
    {"circle by radius, first press", cmd::CirclyByRadius, {press(100, 100)}},
    {"circle by radius, band out",
     cmd::CirclyByRadius,
     {press(100, 100), move(160, 130), move(190, 140)}},
    {"circle by diameter, band out",
     cmd::CircleByDiameter,
     {press(100, 100), move(160, 130), move(250, 190)}},
    {"ellipse by radii, band out",
     cmd::EllipseByRadius,
     {press(100, 100), move(160, 130), move(190, 140)}},
    {"ellipse by diameters, band out",
     cmd::EllipseByDiameter,
     {press(100, 100), move(160, 130), move(250, 190)}},
    {"arc, first press", cmd::CircularArc, {press(100, 100)}},
    {"arc, rubber line out", cmd::CircularArc, {press(100, 100), move(180, 60)}},
    {"arc, one chord fixed",
     cmd::CircularArc,
     {press(100, 100), move(180, 60), press(180, 60), move(250, 150)}},
    {"arc, one chord fixed, no move since", cmd::CircularArc, {press(100, 100), press(180, 60)}},
};

// How a gesture is left half done.
enum class Leave {
  RightPress,
  // No right press comes here: choosing another command has to end the running gesture by itself.
  ToolChange,
  RightPressAfterARepaint, // the window repainted everything meanwhile
};

TEST_F(RoundShapeTest, AGestureLeftHalfDoneLeavesNoTrace) {
  // The box goes in through list_add, outside the undo history. That is why the checks below
  // expect one object but an empty undo list and an unmodified document.
  FigLine *under = testsupport::makeBox(driver.ctx().getNextId(), 80, 80, 260, 200);
  under->penColor = 4;
  under->fillColor = 2;
  under->areaFill = 20;
  under->thickness = 2;
  list_add(&driver.ctx(), driver.ctx().getWorkingRoot(), under);
  driver.redraw();
  for (Leave leave : {Leave::RightPress, Leave::ToolChange, Leave::RightPressAfterARepaint}) {
    SCOPED_TRACE(int(leave));
    for (const CancelCase &c : CANCELS) {
      SCOPED_TRACE(c.name);
      driver.redraw(); // a fault in one case stays out of the next
      const QImage before = driver.image().copy();
      cur_ellipseangle = 0.3f;
      driver.selectCommand(c.command);
      // Read after the command is chosen and before the first press, because the presses may
      // replace the handler. The cancel must put exactly this one back.
      const CanvasProc firstPress = canvas_leftbut_proc;
      driver.feed(c.rows);
      // These checks make sure that a gesture is really under way and visible. Without them a mode
      // that did nothing at all would pass the checks after the cancel.
      EXPECT_EQ(action_on, 1);
      EXPECT_TRUE(isCancelCreateObjFunction(canvas_middlebut_proc));
      EXPECT_NE(driver.image(), before) << "the gesture shows on the canvas";
      switch (leave) {
      case Leave::RightPress:
        driver.feed({rightPress(300, 300)});
        break;
      case Leave::ToolChange:
        // The new command must differ from the running one, so the arc changes to a circle and the
        // circles and ellipses change to the arc.
        driver.selectCommand(c.command == cmd::CircularArc ? cmd::CirclyByRadius
                                                           : cmd::CircularArc);
        break;
      case Leave::RightPressAfterARepaint:
        // The repaint removes the feedback from the buffer without the mode taking part. Neither
        // the next move nor the cancel may then bring back pixels kept from before it.
        driver.redraw();
        driver.feed({move(230, 170), rightPress(300, 300)});
        break;
      }

      EXPECT_EQ(driver.objects().size(), 1);
      EXPECT_TRUE(driver.ctx().undoQueue.undoList.isEmpty());
      EXPECT_FALSE(driver.ctx().modified);
      EXPECT_EQ(action_on, 0);
      EXPECT_EQ(elastic_proc, nullptr);
      // After a tool change the left button belongs to the other mode, so there is no handler of
      // this one to compare with.
      if (leave != Leave::ToolChange) {
        EXPECT_EQ(canvas_leftbut_proc, firstPress) << "the mode is entered again";
      }
      EXPECT_EQ(canvas_middlebut_proc, nullptr);
      EXPECT_EQ(canvas_locmove_proc, nullptr);
      EXPECT_EQ(driver.image(), before) << "band, cross and chords are gone";
    }
  }
}

TEST_F(RoundShapeTest, TheFirstPressIsMarkedAndRemembered) {
  const QImage before = driver.image().copy();
  driver.selectCommand(cmd::EllipseByDiameter);
  // Set after the mode was chosen, so finding 0.25 in cur_angle shows that the angle is not fixed
  // when the command is selected.
  cur_ellipseangle = 0.25f;
  driver.feed({press(120, 130)});
  EXPECT_EQ(last_edited_point.x, 120);
  EXPECT_EQ(last_edited_point.y, 130);
  EXPECT_EQ(cur_angle, 0.25f);
  EXPECT_NE(elastic_proc, nullptr);
  // A band of no size is not drawn: what shows is the cross alone, 4
  // pixels each way from the press (at pixel 270, 280).
  QImage shown = driver.image().copy();
  int changed = 0;
  for (int y = 0; y < shown.height(); ++y)
    for (int x = 0; x < shown.width(); ++x)
      if (shown.pixel(x, y) != before.pixel(x, y)) {
        ++changed;
        EXPECT_TRUE((x == 270 && std::abs(y - 280) <= 4) || (y == 280 && std::abs(x - 270) <= 4))
            << x << "," << y;
      }
  // A full cross has 17 pixels, two bars of 9 that share the middle one. The bound of 12 tolerates
  // missing ends but is more than one bar can give, so both must be there.
  EXPECT_GE(changed, 12);
}

// The geometry each mode makes from two presses, halves towards zero.
struct GeometryCase {
  const char *name;
  int subType;
  // The two presses come back unchanged as start and end, whatever is rounded in the centre and
  // the radii.
  QPoint first, second;
  // The radii are measured from the centre after it was cut. A circle by diameter takes the
  // distance to the second press: from -3 to 0 the centre is -1 and the radius 1, but from 0 to 3
  // the centre is 1 and the radius 2. An ellipse by diameters fits the distance to the first
  // press: from -101 to 0 the centre is -50 and the radius 51.
  QPoint center, radii, start, end;
  float angle;
};

TEST(EllipseGeometry, TheFourKindsFromTwoPresses) {
  // Passed in for the circles too, which must ignore it and end up with the angle 0.
  const float turn = 0.75f;
  const GeometryCase cases[] = {
      {"circle by radius", T_CIRCLE_BY_RAD, {0, 0}, {3, 4}, {0, 0}, {5, 5}, {0, 0}, {3, 4}, 0.0f},
      {"circle by radius rounds",
       T_CIRCLE_BY_RAD,
       {10, 10},
       {11, 12},
       {10, 10},
       {2, 2},
       {10, 10},
       {11, 12},
       0.0f},
      {"circle by diameter drops the fraction towards zero",
       T_CIRCLE_BY_DIA,
       {-3, 0},
       {0, 0},
       {-1, 0},
       {1, 1},
       {-3, 0},
       {0, 0},
       0.0f},
      {"circle by diameter, positive half",
       T_CIRCLE_BY_DIA,
       {0, 0},
       {3, 0},
       {1, 0},
       {2, 2},
       {0, 0},
       {3, 0},
       0.0f},
      {"ellipse by radii",
       T_ELLIPSE_BY_RAD,
       {0, 0},
       {100, -50},
       {0, 0},
       {101, 51},
       {0, 0},
       {100, -50},
       turn},
      {"ellipse by radii on the first point",
       T_ELLIPSE_BY_RAD,
       {7, 8},
       {7, 8},
       {7, 8},
       {1, 1},
       {7, 8},
       {7, 8},
       turn},
      {"ellipse by diameters",
       T_ELLIPSE_BY_DIA,
       {0, 0},
       {101, 51},
       {50, 25},
       {50, 25},
       {0, 0},
       {101, 51},
       turn},
      {"ellipse by diameters, negative halves",
       T_ELLIPSE_BY_DIA,
       {-101, -51},
       {0, 0},
       {-50, -25},
       {51, 26},
       {-101, -51},
       {0, 0},
       turn},
      {"ellipse by diameters on the first point",
       T_ELLIPSE_BY_DIA,
       {7, 8},
       {7, 8},
       {7, 8},
       {0, 0},
       {7, 8},
       {7, 8},
       turn},
      {"circle on the first point",
       T_CIRCLE_BY_RAD,
       {7, 8},
       {7, 8},
       {7, 8},
       {0, 0},
       {7, 8},
       {7, 8},
       0.0f},
  };
  for (const GeometryCase &c : cases) {
    SCOPED_TRACE(c.name);
    FigEllipse e;
    setEllipseFromPresses(&e, c.subType, c.first.x(), c.first.y(), c.second.x(), c.second.y(),
                          turn);
    EXPECT_EQ(e.subType, c.subType);
    EXPECT_EQ(QPoint(e.center.x, e.center.y), c.center);
    EXPECT_EQ(QPoint(e.radii.x, e.radii.y), c.radii);
    EXPECT_EQ(QPoint(e.start.x, e.start.y), c.start);
    EXPECT_EQ(QPoint(e.end.x, e.end.y), c.end);
    EXPECT_EQ(e.angle, c.angle);
  }
}

TEST(EllipseGeometry, ExtremeCoordinatesDoNotOverflow) {
  FigEllipse e;
  // The sum of the two x values, 4000000001, does not fit a 32-bit int, so a centre computed as a
  // plain int sum halved would go wrong.
  setEllipseFromPresses(&e, T_ELLIPSE_BY_DIA, 2000000000, 2000000000, 2000000001, 2000000001, 0.0f);
  EXPECT_EQ(e.center.x, 2000000000);
  EXPECT_EQ(e.radii.x, 0);
  // Here the difference, 4000000000, is what exceeds an int, while the centre 0 and the radius
  // 2000000000 both fit. The ellipse is reused, so the values of the first call must be
  // overwritten.
  setEllipseFromPresses(&e, T_CIRCLE_BY_DIA, -2000000000, 0, 2000000000, 0, 0.0f);
  EXPECT_EQ(e.center.x, 0);
  EXPECT_EQ(e.radii.x, 2000000000);
}

TEST(RoundCreators, TakeTheCurrentAttributesAndStayOutOfTheDocument) {
  // The cur_ values and arrow switches are globals. They are reset first so that the defaults hold
  // for what is not set here, and again at the end so that later tests do not inherit these
  // settings.
  resetEditorState();
  CFigContext ctx;
  cur_depth = 33;
  cur_linewidth = 2;
  cur_capstyle = 1;
  cur_arctype = T_OPEN_ARC;
  ctx.penColor = 5;

  // The creators hand back an object that is in no list, so the test deletes it itself.
  FigEllipse *ellipse = createEllipseFromCurrentAttrs(&ctx);
  EXPECT_EQ(ellipse->objectType, O_ELLIPSE);
  // The kind stays 0 here, because setEllipseFromPresses fills it in together with the geometry.
  EXPECT_EQ(ellipse->subType, 0);
  EXPECT_EQ(ellipse->direction, 1);
  EXPECT_EQ(ellipse->depth, 33);
  EXPECT_EQ(ellipse->thickness, 2);
  EXPECT_EQ(ellipse->penColor, 5);
  EXPECT_EQ(ellipse->id, ctx.lastId);
  EXPECT_EQ(QPoint(ellipse->radii.x, ellipse->radii.y), QPoint(0, 0));
  delete ellipse;

  // Automatic arrows off: none; the sense follows the collected points.
  arcPoints[0] = FigPoint(200, 0);
  arcPoints[1] = FigPoint(100, -100);
  arcPoints[2] = FigPoint(0, 0);
  // The direction is worked out from the global arcPoints, so all three must be set before the
  // call. Right to left over the top gives 1, as in the reversed arc above.
  FigArc *arc = createArcFromCurrentAttrs(&ctx);
  EXPECT_EQ(arc->objectType, O_ARC);
  EXPECT_EQ(arc->subType, T_OPEN_ARC);
  EXPECT_EQ(arc->capStyle, 1);
  EXPECT_EQ(arc->direction, 1);
  EXPECT_EQ(arc->depth, 33);
  EXPECT_EQ(arc->forwardArrow, nullptr);
  EXPECT_EQ(arc->backwardArrow, nullptr);
  delete arc;

  autobackwardarrow_mode = true;
  cur_barrowtype = 2;
  arc = createArcFromCurrentAttrs(&ctx);
  ASSERT_NE(arc->backwardArrow, nullptr);
  // The single number in cur_barrowtype is split into a type and a style: 2 becomes type 1 with
  // style 1.
  EXPECT_EQ(arc->backwardArrow->type, 1);
  EXPECT_EQ(arc->backwardArrow->style, 1);
  EXPECT_EQ(arc->forwardArrow, nullptr);
  delete arc;

  EXPECT_TRUE(ctx.drawing.objects.isEmpty());
  EXPECT_TRUE(ctx.undoQueue.undoList.isEmpty());
  resetEditorState();
}

} // namespace

} // namespace TRAZEL_UNITY_ID
