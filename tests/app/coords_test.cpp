// Coordinates panel: position and measure texts, page sizes and centring.

#include "Builders.h"
#include "ChildFrameFixture.h"
#include "MainWindowFixture.h"
#include "app/CoordsToolbar.h"
#include "app/coords.h"
#include "fig/f_read.h"
#include "fig/paper.h"

#include <QLabel>
#include <QToolBar>

namespace TRAZEL_UNITY_ID {

using testsupport::makeBox;
using testsupport::makeEllipse;
using testsupport::makeLine;

namespace {

// Checks the strings that printCoords, ellipseMeasures and CoordsToolbar produce, and the numbers
// behind page sizes and centring offsets, mostly through tables of inputs and expected results.
// Besides its arguments, printCoords depends on editor globals: action_on, cur_command,
// last_edited_point, left_point, right_point and moved_pos. A test sets those it needs before
// asking for the texts, and this fixture resets them around its tests so that no gesture leaks
// into the next one. The last two tests use window fixtures instead, because they need real widget
// sizes.
class CoordsTest : public ::testing::Test {
protected:
  void SetUp() override {
    resetEditorState();
    last_edited_point = FigPoint(0, 0);
    left_point = right_point = moved_pos = nullptr;
  }
  // Runs before ctx is destroyed, so the global point pointers are cleared while the objects they
  // may point into still exist.
  void TearDown() override { SetUp(); }

  // Each slot starts with its own number, so a slot printCoords leaves alone can be told from one
  // it writes: "5" or "6" in a result means that no measure was produced. Slots 0 to 3 are the X
  // and Y positions, 4 and 5 the measures.
  QStringList texts(int x, int y) {
    QString t[6] = {"1", "2", "3", "4", "5", "6"};
    printCoords(&ctx, x, y, &t[0], &t[1], &t[2], &t[3], &t[4], &t[5]);
    return QStringList(std::begin(t), std::end(t));
  }

  CFigContext ctx;
};

} // namespace

TEST_F(CoordsTest, PositionsInScreenUnitsAndInTheDocumentsUnit) {
  struct Case {
    bool metric;
    float zoom;
    int x, y;
    const char *xScreen, *xUnit, *yScreen, *yUnit;
  };
  // At zoom 1, 15 FIG units make one pt and 1200 make an inch: 1260 gives 84 pt and 1.05 in. Zoom
  // scales only the pt texts, so 600 at zoom 2 is 80 pt but still 0.50 in. Positions are rounded:
  // 4724 / 15 = 314.9 reads 315.
  const Case cases[] = {
      {false, 1.0f, 1260, 1212, "X=84 pt", "X=1.05 in", "Y=81 pt", "Y=1.01 in"},
      {false, 1.0f, 0, 0, "X=0 pt", "X=0.00 in", "Y=0 pt", "Y=0.00 in"},
      {true, 1.0f, 472, 4724, "X=31 pt", "X=1.00 cm", "Y=315 pt", "Y=10.00 cm"},
      {false, 2.0f, 600, 30, "X=80 pt", "X=0.50 in", "Y=4 pt", "Y=0.03 in"},
      // Negative positions read as signed numbers.
      {false, 1.0f, -1260, -12, "X=-84 pt", "X=-1.05 in", "Y=-1 pt", "Y=-0.01 in"},
      {true, 1.0f, -472, -236, "X=-31 pt", "X=-1.00 cm", "Y=-16 pt", "Y=-0.50 cm"},
  };
  for (const Case &c : cases) {
    ctx.metric = c.metric;
    ctx.zoom = c.zoom;
    const QStringList t = texts(c.x, c.y);
    EXPECT_EQ(t[0], c.xScreen);
    EXPECT_EQ(t[1], c.xUnit);
    EXPECT_EQ(t[2], c.yScreen);
    EXPECT_EQ(t[3], c.yUnit);
    EXPECT_EQ(t[4], "5") << "no gesture: measures stay as given";
  }
}

TEST_F(CoordsTest, MeasuresOfTheGestureInProgress) {
  struct Case {
    int command;
    bool metric;
    int px, py; // the point fixed last
    int x, y;
    const char *measure1, *measure2;
  };
  // Unlike positions, measures are cut to two decimals and lose trailing zeros. The diameter comes
  // from the uncut radius: 1511 units are 1.259 in, so d is 2.518 cut to 2.51, not twice 1.25.
  // Differences count without sign, as the -1380 row shows, and command 6 takes the straight
  // distance: 720 and 960 give 1200, or 1 in.
  const Case cases[] = {
      {1, false, 0, 0, 1200, 0, "r=1 in", "d=2 in"},
      {1, false, 0, 0, 1511, 0, "r=1.25 in", "d=2.51 in"}, // 1.259 in is cut, not rounded
      {2, false, 0, 0, 2400, 0, "r=1 in", "d=2 in"},
      {3, false, 100, 100, 1300, 700, "r1=1 in", "r2=0.5 in"},
      {4, false, 1300, 700, 100, 100, "d1=1 in", "d2=0.5 in"},
      {6, false, 0, 0, 720, 960, "l=1 in", "6"},
      {7, false, 0, 0, -1380, 2400, "w=1.15 in", "h=2 in"}, // 1.15 keeps its hundredth
      {16, true, 0, 0, 4724, 945, "w=9.99 cm", "h=2 cm"},
      {8, false, 0, 0, 1200, 0, "5", "6"}, // polygon: no measure
      {67, false, 0, 0, 1200, 0, "5", "6"},
  };
  for (const Case &c : cases) {
    // Without a gesture in progress the measures would stay at their starting values, whatever the
    // command.
    action_on = 1;
    cur_command = c.command;
    ctx.metric = c.metric;
    last_edited_point = FigPoint(c.px, c.py);
    const QStringList t = texts(c.x, c.y);
    EXPECT_EQ(t[4], c.measure1) << "command " << c.command;
    EXPECT_EQ(t[5], c.measure2) << "command " << c.command;
  }
}

TEST_F(CoordsTest, MovedPolylinePointShowsItsNeighbours) {
  FigLine *line = makeLine(1, 1, {{100, 0}, {300, 0}, {500, 0}});
  ctx.drawing.objects.append(line);
  ctx.curObject = line;
  ctx.metric = false;
  action_on = 1;
  cur_command = 37;
  struct Case {
    FigPoint *left, *right;
    const char *measure1, *measure2;
  };
  FigPoint *first = line->getPoint(0), *last = line->getPoint(2);
  // With the pointer at x = 400, the neighbour at 100 is 300 units away (0.25 in) and the one at
  // 500 is 100 away (0.083, cut to 0.08). A null neighbour leaves its slot untouched.
  const Case cases[] = {
      {first, last, "left=0.25 in", "right=0.08 in"},
      // Neighbours reversed: the one further left on screen is still "left".
      {last, first, "left=0.25 in", "right=0.08 in"},
      {nullptr, last, "5", "right=0.08 in"}, // first point moved
      {first, nullptr, "left=0.25 in", "6"}, // last point moved
  };
  for (const Case &c : cases) {
    left_point = c.left;
    right_point = c.right;
    const QStringList t = texts(400, 0);
    EXPECT_EQ(t[4], c.measure1);
    EXPECT_EQ(t[5], c.measure2);
  }
}

TEST_F(CoordsTest, DraggedBoxCornerShowsTheNewSize) {
  FigLine *box = makeBox(1, 0, 0, 2400, 1200);
  ctx.drawing.objects.append(box);
  ctx.curObject = box;
  ctx.metric = false;
  action_on = 1;
  cur_command = 37;
  // The dragged corner must be the box's own point, and fix_x and fix_y hold where it started.
  // Moving it 1200 units right widens the box from 2400 to 3600 units, 3 in, while the height
  // stays at 1200.
  moved_pos = box->getLowerRight();
  fix_x = 2400;
  fix_y = 1200;
  const QStringList t = texts(3600, 1200);
  EXPECT_EQ(t[4], "w=3 in");
  EXPECT_EQ(t[5], "h=1 in");
}

TEST_F(CoordsTest, EllipseMeasures) {
  struct Case {
    int subType;
    const char *measure1, *measure2;
  };
  // Only start and end are set, 1200 by 600 units apart. Subtypes 1 and 2 read these as two radii
  // or two diameters. Subtypes 3 and 4 use the diagonal, about 1341.6 units or 1.118 in, as radius
  // or as diameter.
  const Case cases[] = {
      {1, "r1=1 in", "r2=0.5 in"},
      {2, "d1=1 in", "d2=0.5 in"},
      {3, "r=1.11 in", "d=2.23 in"},
      {4, "r=0.55 in", "d=1.11 in"},
      {0, "", ""},
  };
  for (const Case &c : cases) {
    FigEllipse e;
    e.subType = c.subType;
    e.start = FigPoint(0, 0);
    e.end = FigPoint(1200, 600);
    // Filled beforehand so that the subtype 0 row proves both texts are emptied, not merely left
    // alone.
    QString m1 = "x", m2 = "y";
    ellipseMeasures(false, &e, &m1, &m2);
    EXPECT_EQ(m1, c.measure1) << c.subType;
    EXPECT_EQ(m2, c.measure2) << c.subType;
  }
}

TEST_F(CoordsTest, PanelLabelsFollowShowCoords) {
  CoordsToolbar panel(nullptr);
  ctx.metric = false;
  action_on = 1;
  cur_command = 1;
  panel.showCoords(&ctx, 1200, -1260);
  EXPECT_EQ(panel.labelText(2), "X=1.00 in");
  EXPECT_EQ(panel.labelText(4), "Y=-1.05 in");
  EXPECT_FALSE(panel.labelText(5).isEmpty());
  // Ending the gesture must wipe the measures shown by the previous call, or the panel would keep
  // a stale radius.
  action_on = 0;
  panel.showCoords(&ctx, 0, 0);
  EXPECT_EQ(panel.labelText(5), "") << "a measure not produced clears its label";
  EXPECT_EQ(panel.labelText(6), "");
}

TEST_F(CoordsTest, PageSizesAreThePapersRealSize) {
  float w = 0, h = 0;
  ctx.paperIndex = PAPER_A4;
  ctx.landscape = false;
  EXPECT_NEAR(getPagesizes(&ctx, &w, &h), 29.7, 0.01);
  EXPECT_NEAR(w, 21.0, 0.01);
  ctx.landscape = true;
  getPagesizes(&ctx, &w, &h);
  EXPECT_NEAR(w, 29.7, 0.01);
  EXPECT_NEAR(h, 21.0, 0.01);
  // The context is still landscape here, so the width in pixels is the paper's stored height.
  int pw = 0, ph = 0;
  getPagesizesPixels1200(&ctx, &pw, &ph);
  EXPECT_EQ(pw, paper_sizes[PAPER_A4].height);
  EXPECT_EQ(getPagesizes(nullptr, &w, &h), 0.0f);
}

TEST_F(ChildFrameTest, CentringNeverGivesNegativeOffsets) {
  // Starting at -1 shows that the zeros below are really written.
  int sx = -1, sy = -1;
  getShift4Centering(ctx, &sx, &sy, 30, 30, 1.0f);
  EXPECT_EQ(sx, 0);
  EXPECT_EQ(sy, 0);
  getShift4Centering(ctx, &sx, &sy, 0, 0, 1.0f, 0.5f);
  EXPECT_EQ(sx, 0);
  EXPECT_EQ(sy, 0);
  // A point far inside the page: the view's middle shows it.
  getShift4Centering(ctx, &sx, &sy, 12000, 9000, 1.0f);
  // 12000 / 15 = 800 and 9000 / 15 = 600 are the point's screen position at zoom 1; subtracting
  // half the view puts it in the middle.
  EXPECT_EQ(sx, 800 - frame->effectiveWidth() / 2);
  EXPECT_EQ(sy, 600 - frame->effectiveHeight() / 2);
}

// The panel in the main window's tool bar shows each of its texts whole:
// positions and measures in both units, at the page and at the farthest
// coordinate a figure may hold, while a gesture is in progress.
TEST_F(MainWindowTest, CoordinatesPanelShowsItsLongestTextsWhole) {
  struct Case {
    bool metric;
    int command;
    int px, py; // the point fixed last
    int x, y;
  };
  const int far = FIG_COORD_LIMIT;
  const Case cases[] = {
      {true, 7, 0, 0, 4937, 28},        // X=10.45 cm, Y=0.06 cm, w=10.45 cm
      {false, 7, 0, 0, 1500, 1500},     // w=1.25 in
      {true, 1, 0, 0, 9999, 9999},      // r=29.93 cm, d=59.86 cm
      {true, 4, -far, -far, far, far},  // diameters of six digits
      {false, 3, far, far, -far, -far}, // radii of six digits
      {true, 6, 1, 1, -far, -far},      // X=-211666.67 cm
      {false, 7, far, -far, -far, far}, // X=-83333.33 in
  };
  CFigContext *ctx = active()->figContext;
  // A high zoom lengthens the pt texts: 1500 units read 100 pt at zoom 1, but 9999 pt here.
  ctx->zoom = 99.99f;
  CoordsToolbar *panel = window->coordsPanel;
  QList<QLabel *> labels;
  for (int i = 1; i <= 6; ++i)
    labels << panel->findChild<QLabel *>(QStringLiteral("coords%1").arg(i));
  for (const Case &c : cases) {
    ctx->metric = c.metric;
    action_on = 1;
    cur_command = c.command;
    last_edited_point = FigPoint(c.px, c.py);
    panel->showCoords(ctx, c.x, c.y);
    // Lets pending layout and resize events run, so that the visible regions measured below match
    // the new texts.
    QApplication::processEvents();
    for (QLabel *label : labels) {
      ASSERT_NE(label, nullptr);
      const int needed = label->fontMetrics().horizontalAdvance(label->text());
      // What of the label the window shows: not cut by the panel's frame,
      // the panel or the tool bar.
      const QRect shown = label->visibleRegion().boundingRect();
      EXPECT_GE(shown.width(), needed)
          << label->objectName().toStdString() << " \"" << label->text().toStdString() << "\"";
    }
  }
  // This fixture is not CoordsTest, so the test itself puts back the gesture globals it changed.
  action_on = 0;
  last_edited_point = FigPoint(0, 0);
  resetEditorState();
}

} // namespace TRAZEL_UNITY_ID
