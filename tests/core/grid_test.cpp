// Grid definitions, rounding to the grid and to object points, snapping the
// selection's edges, and the grid and page border as painted into an image.
#include "TestEnvironment.h"

#include "edit/gridSnap.h"
#include "fig/paper.h"
#include "model/FigContext.h"
#include "model/FigObjects.h"
#include "model/settings.h"
#include "model/u_list.h"
#include "render/grid.h"

#include <QImage>
#include <QPainter>
#include <QSettings>

#include <cmath>
#include <set>

namespace TRAZEL_UNITY_ID {

namespace {

// Grid indices of the built-in table.
enum : int { NONE = 0, SMALL = 1, MEDIUM = 2, LARGE = 3, ISO_SMALL = 4, ISO_MEDIUM = 5 };

// Pure red differs from the white background and the black page border, and the helpers compare
// colours exactly, so a blended pixel does not count as red.
const QColor RED(255, 0, 0);

// The grid list, the preferences, the hooks and the point search are globals, so the fixture saves
// or resets them around each test. The context is a member and starts new each time.
class GridTest : public testsupport::HookedTest {
protected:
  void SetUp() override {
    savedPrefs_ = gridPreferences;
    savedAntialiasing_ = otherPreferencesData.antialiasing;
    savedHooks_ = customGridHooks();
    // Starting from an empty list puts the built-in grids at index 0 to 6, which the enum above
    // relies on, and gives the first grid a test appends index 7.
    deleteGridDefinitions();
    createDefaultGridDefinitions();
    // Assigned rather than or-ed, so snapping to object points is off until a test asks for it.
    gridPreferences.snapFlags = SNAP_TO_GRID;
    // At 1200 units per inch, 80 pixels per inch make one pixel 15 units at zoom 1. The expected
    // tolerances and line positions below follow from this.
    ctx.pixPerInchX = ctx.pixPerInchY = 80.0f;
    ctx.zoom = 1.0f;
    ctx.shiftX = ctx.shiftY = 0;
  }
  void TearDown() override {
    // Tests hand the context painters that live on their own stack, so the pointer is dropped here
    // in case a test returned early.
    ctx.setPainter(nullptr);
    // Deletes the built-in records together with those a test appended or read in, so tests need
    // not delete what is still in the list.
    deleteGridDefinitions();
    customGridHooks() = savedHooks_;
    gridPreferences = savedPrefs_;
    otherPreferencesData.antialiasing = savedAntialiasing_;
    snapPointSearch = nullptr;
  }

  // Magnet mode 4 snaps to the whole grid step; modes 0 to 3 divide it by 10, 5, 4 and 2.
  void useGrid(int index, bool metric, int magnet = 4) {
    ctx.gridIndex = index;
    ctx.metric = metric;
    ctx.magnetMode = magnet;
  }

  // roundCoords changes its coordinates in place; here it works on the by-value parameters, so the
  // caller's numbers stay as they were.
  QPoint rounded(int x, int y) {
    roundCoords(&ctx, &x, &y);
    return QPoint(x, y);
  }

  // A tagged polyline through the given corners, owned by the drawing.
  FigLine *addTaggedLine(int x0, int y0, int x1, int y1) {
    // The first append_point returns the head of the chain, which the line keeps. The second links
    // through `last`, so its result can be dropped. Being tagged makes the line part of the
    // selection whose edges are snapped.
    FigLine *line = new FigLine;
    line->subType = 1;
    FigPoint *last = nullptr;
    line->points = append_point(x0, y0, &last);
    append_point(x1, y1, &last);
    line->tagged = true;
    ctx.drawing.objects.append(line);
    return line;
  }

  // Paints what `paint` draws into a white image of the given size.
  QImage paintImage(int w, int h, void (*paint)(CFigContext *)) {
    QImage image(w, h, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    ctx.setPainter(&painter);
    paint(&ctx);
    // The context must let go of the painter before it ends, and the painter ends before the image
    // is returned, so nobody paints on the image once the caller has it.
    ctx.setPainter(nullptr);
    painter.end();
    return image;
  }

  // A solid custom grid of the given step, made current.
  void useSolidCustomGrid(float step, bool metric) {
    // A solid pen leaves no gaps, so tests can compare exact sets of pixel positions. The new
    // record goes to the end of the list, hence index size - 1.
    gridDefinitions.append(
        createGridDefinition("Test", "Test", RED, Qt::SolidLine, CUSTOM_GRID_ICON, step));
    useGrid(int(gridDefinitions.size()) - 1, metric);
  }

  CFigContext ctx;

private:
  GridPreferences savedPrefs_;
  bool savedAntialiasing_ = true;
  CustomGridHooks savedHooks_;
};

// The row must not lie on a horizontal grid line, or every column would be reported; callers
// choose a row between the lines.
std::set<int> redColumns(const QImage &image, int row) {
  std::set<int> columns;
  for (int x = 0; x < image.width(); x++)
    if (image.pixelColor(x, row) == RED)
      columns.insert(x);
  return columns;
}

// The counterpart for rows: the column must be clear of vertical lines for the result to mean
// anything.
std::set<int> redRows(const QImage &image, int column) {
  std::set<int> rows;
  for (int y = 0; y < image.height(); y++)
    if (image.pixelColor(column, y) == RED)
      rows.insert(y);
  return rows;
}

// QRect's right and bottom are inclusive, hence the <= in both loops: QRect(80, 0, 1, 100) covers
// column 80 and rows 0 to 99.
int countColour(const QImage &image, QRect area, QColor colour) {
  int n = 0;
  for (int y = area.top(); y <= area.bottom(); y++)
    for (int x = area.left(); x <= area.right(); x++)
      if (image.pixelColor(x, y) == colour)
        n++;
  return n;
}

// --- Definitions -----------------------------------------------------------

TEST_F(GridTest, BuiltInGridsAreTheSevenOfTheTable) {
  struct Row {
    const char *name, *tip;
    float step;
    const char *icon;
  } const rows[] = {
      {"None", "Grid is off", 1.0f, ":/grid/images/grid/grid_none.png"},
      {"Small", "Half %1 GRID", 0.5f, ":/grid/images/grid/grid_small.png"},
      {"Medium", "One %1 GRID", 1.0f, ":/grid/images/grid/grid_medium.png"},
      {"Large", "Two %1 GRID", 2.0f, ":/grid/images/grid/grid_large.png"},
      {"Small isometric", "Half %1 GRID", 0.5f, ":/grid/images/grid/grid_iso_small.png"},
      {"Medium isometric", "One %1 GRID", 1.0f, ":/grid/images/grid/grid_iso_medium.png"},
      {"Large isometric", "Two %1 GRID", 2.0f, ":/grid/images/grid/grid_iso_large.png"},
  };
  // The records take the grid colour the preferences have when they are made.
  deleteGridDefinitions();
  gridPreferences.gridColour = QColor(1, 2, 3);
  createDefaultGridDefinitions();
  ASSERT_EQ(gridDefinitions.size(), 7);
  for (int i = 0; i < 7; i++) {
    SCOPED_TRACE(i);
    const GridDefinition *g = gridDefinitions[i];
    EXPECT_EQ(g->name, rows[i].name);
    EXPECT_EQ(g->statusTip, rows[i].tip);
    EXPECT_EQ(g->stepSize, rows[i].step);
    EXPECT_EQ(g->iconPath, rows[i].icon);
    // Pen style 3 is Qt::DotLine, stored as a plain int.
    EXPECT_EQ(g->penStyle, 3);
    EXPECT_EQ(g->color, QColor(1, 2, 3));
    EXPECT_EQ(g->menuAction, nullptr);
    // Step sizes count centimetres or inches. An inch is 1200 units and a centimetre 1200 / 2.54 =
    // 472.440944, so Small with step 0.5 gives 236.220472 metric and 600 imperial, and half of
    // each as half steps.
    EXPECT_DOUBLE_EQ(g->metricStep, rows[i].step * 472.440944);
    EXPECT_DOUBLE_EQ(g->imperialStep, rows[i].step * 1200.0);
    EXPECT_DOUBLE_EQ(g->metricHalfStep, rows[i].step * 472.440944 / 2);
    EXPECT_DOUBLE_EQ(g->imperialHalfStep, rows[i].step * 600.0);
  }
  // Runs past both ends of the table: -1 and the indices 7 and 8, where custom grids would go,
  // must not count as isometric.
  for (int i = -1; i <= 8; i++)
    EXPECT_EQ(isIsoGrid(i), i >= 4 && i <= 6) << i;
}

TEST_F(GridTest, DeletingEmptiesTheList) {
  deleteGridDefinitions();
  EXPECT_TRUE(gridDefinitions.isEmpty());
  // With the list empty even index 0 is out of range, and the lookup must answer null instead of
  // reading past the end.
  EXPECT_EQ(gridDefinitionAt(0), nullptr);
}

// --- Snap steps ------------------------------------------------------------

TEST_F(GridTest, SnapStepFollowsUnitAndMagnetMode) {
  // The step is the grid's own step over the magnet divisor: Large imperial in mode 0 gives 2400 /
  // 10 = 240, Small isometric in mode 2 gives 600 / 4 = 150. An unknown mode such as 9 keeps the
  // whole step, and an index without a grid (-1 or 7 here) gives 0, like None.
  struct Case {
    int grid;
    bool metric;
    int magnet;
    double step;
  } const cases[] = {
      {MEDIUM, true, 4, 472.440944},
      {MEDIUM, true, 0, 47.2440944},
      {MEDIUM, true, 1, 94.4881888},
      {MEDIUM, true, 2, 118.110236},
      {MEDIUM, true, 3, 236.220472},
      {MEDIUM, false, 4, 1200.0},
      {SMALL, false, 4, 600.0},
      {LARGE, false, 0, 240.0},
      {ISO_SMALL, false, 2, 150.0},
      {MEDIUM, false, 9, 1200.0},
      {NONE, false, 4, 0.0},
      {7, false, 4, 0.0},
      {-1, true, 4, 0.0},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(testing::Message() << c.grid << " " << c.metric << " " << c.magnet);
    useGrid(c.grid, c.metric, c.magnet);
    EXPECT_NEAR(getGridRound(&ctx), c.step, 1e-9);
  }
}

TEST_F(GridTest, HalfStepIsDividedLikeTheStepAndUntouchedWithoutGrid) {
  // The value -1 can be no real step, so it shows whether the call wrote to an output.
  double step = -1, half = -1;
  useGrid(MEDIUM, true, 0);
  getGridRoundHalf(&ctx, &step, &half);
  EXPECT_NEAR(step, 47.2440944, 1e-9);
  EXPECT_NEAR(half, 23.6220472, 1e-9);

  // Without a grid the step is set to 0 but the half step is not written at all, so a caller has
  // to test the step before it uses the half.
  step = half = -1;
  useGrid(NONE, true, 0);
  getGridRoundHalf(&ctx, &step, &half);
  EXPECT_EQ(step, 0.0);
  EXPECT_EQ(half, -1.0);
}

// --- Rounding to the grid --------------------------------------------------

TEST_F(GridTest, SquareGridRoundsToNearestPointHalvesAwayFromZero) {
  // With step 600, 899 / 600 = 1.498 goes to one step and 900 / 600 = 1.5 to two; negative input
  // mirrors this. With the metric step, 709 / 472.44 = 1.5007 gives two steps, 944.88, which is
  // stored as 945.
  struct Case {
    int grid;
    bool metric;
    int in, out;
  } const cases[] = {
      // Small imperial grid: step 600.
      {SMALL, false, 300, 600},
      {SMALL, false, -300, -600},
      {SMALL, false, 299, 0},
      {SMALL, false, -299, 0},
      {SMALL, false, 0, 0},
      {SMALL, false, 899, 600},
      {SMALL, false, 900, 1200},
      {SMALL, false, -900, -1200},
      {SMALL, false, -601, -600},
      {SMALL, false, -1199, -1200},
      // Medium metric grid: step 472.440944.
      {MEDIUM, true, 236, 0},
      {MEDIUM, true, 237, 472},
      {MEDIUM, true, 708, 472},
      {MEDIUM, true, 709, 945},
      {MEDIUM, true, -709, -945},
      {MEDIUM, true, -237, -472},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(testing::Message() << c.grid << " " << c.in);
    useGrid(c.grid, c.metric);
    EXPECT_EQ(rounded(c.in, c.in), QPoint(c.out, c.out));
    // A zero y must stay zero whatever x does: on a square grid the axes are rounded
    // independently.
    EXPECT_EQ(rounded(c.in, 0), QPoint(c.out, 0));
  }
}

TEST_F(GridTest, NoRoundingWithoutGridOrWithSnappingOff) {
  useGrid(NONE, false);
  EXPECT_EQ(rounded(301, -301), QPoint(301, -301));
  useGrid(-1, false);
  EXPECT_EQ(rounded(301, -301), QPoint(301, -301));
  useGrid(SMALL, false);
  // The Small grid is still current here; what stops the rounding is that the flags no longer
  // contain SNAP_TO_GRID.
  gridPreferences.snapFlags = SNAP_TO_VERTEX;
  EXPECT_EQ(rounded(301, -301), QPoint(301, -301));
}

TEST_F(GridTest, ZeroStepLeavesPositionAlone) {
  // A step of 0 has to be treated like no grid, since a position cannot be divided by it.
  useSolidCustomGrid(0.0f, false);
  gridPreferences.snapFlags = SNAP_TO_GRID;
  EXPECT_EQ(rounded(301, -301), QPoint(301, -301));
}

TEST_F(GridTest, IsometricGridPointsAlternateRowsByColumn) {
  // Small isometric imperial grid: rows 600 apart, columns 519.6 apart, odd
  // columns hold the points halfway between the rows.
  useGrid(ISO_SMALL, false);
  // The column is chosen first and its parity then decides the rows. For (1300, 650), 1300 / 519.6
  // = 2.502 gives column 3 at 1559; being odd, it has points at 300 and 900, and 900 is nearer to
  // 650. At y = 0 an odd column is a tie between -300 and 300, which goes to 300 on either side of
  // x = 0.
  struct Case {
    int x, y, ox, oy;
  } const cases[] = {
      {0, 0, 0, 0},
      {0, 299, 0, 0},
      {0, 300, 0, 600},
      {259, 0, 0, 0},
      {260, 0, 520, 300},
      {260, -1, 520, -300},
      {-260, 0, -520, 300},
      {-260, -1, -520, -300},
      {1000, 10, 1039, 0},
      {1300, 650, 1559, 900},
      {-1300, -650, -1559, -900},
      // x / column comes out just below -58 here; it is still an even column.
      {-30137, 0, -30138, 0},
  };
  for (const Case &c : cases)
    EXPECT_EQ(rounded(c.x, c.y), QPoint(c.ox, c.oy)) << c.x << "," << c.y;
}

TEST_F(GridTest, IsometricRoundingNeverPutsOddColumnOnWholeRow) {
  for (int grid : {ISO_SMALL, ISO_MEDIUM}) {
    for (bool metric : {false, true}) {
      useGrid(grid, metric);
      const double step = getGridRound(&ctx);
      // For a step of 600 the columns are 519.6 apart, so the column distance scales with the grid
      // and the unit.
      const double column = step * ISO_COLUMN_FACTOR;
      // The increment of 37 shares no factor with the grid steps' round numbers, so the samples
      // fall at many different distances from the columns. ASSERT ends the sweep at the first bad
      // point instead of reporting thousands.
      for (int x = -40000; x <= 40000; x += 37) {
        for (int y : {-1801, -900, -301, -1, 0, 1, 299, 301, 1499}) {
          const QPoint p = rounded(x, y);
          // Recovers the column number from the rounded x, so the row check below depends on where
          // the point landed and not on where it started.
          const long k = std::lround(p.x() / column);
          ASSERT_LE(std::abs(p.x() - k * column), 1.0) << x;
          // No point may move further than half a column across or half a step down, plus one unit
          // for the rounding to integers. This catches a jump to a valid but distant grid point.
          ASSERT_LE(std::abs(p.x() - x), column / 2 + 1) << x;
          ASSERT_LE(std::abs(p.y() - y), step / 2 + 1) << x << "," << y;
          // Compared with != 0 because in C++ the remainder of a negative odd number is -1, and
          // columns left of the origin are tested too.
          const double rowOffset = (k % 2 != 0) ? step / 2 : 0.0;
          const double rows = (p.y() - rowOffset) / step;
          // The distance to the nearest row is turned back into units, so the allowance of 1
          // covers just the integer rounding of y.
          ASSERT_LE(std::abs(rows - std::round(rows)) * step, 1.0)
              << "column " << k << " at " << x << "," << y << " gave y " << p.y();
        }
      }
    }
  }
}

// --- Rounding to object points ---------------------------------------------

struct SearchCall {
  int calls = 0;
  FigObject *skip = nullptr;
  int tolerance = 0;
  // What the search returns; null stands for no point within the tolerance.
  FigPoint *answer = nullptr;
};
// recordingSearch is a free function with no access to the fixture, so its record is global. Each
// test that uses it resets it first with {}.
SearchCall searchCall;

// Takes the place of the real search: it notes how it was called and ignores the position, so the
// tests decide the answer.
FigPoint *recordingSearch(CFigContext *, FigObject *skip, int tolerance, int, int) {
  searchCall.calls++;
  searchCall.skip = skip;
  searchCall.tolerance = tolerance;
  return searchCall.answer;
}

TEST_F(GridTest, ObjectPointSnapUsesFivePixelToleranceAndSkipsCurrentObject) {
  FigLine *current = addTaggedLine(0, 0, 10, 10);
  // The current object is handed to the search as the one to skip; otherwise an object being
  // dragged could snap to its own points.
  ctx.curObject = current;
  FigPoint target(1234, -567);
  searchCall = {};
  searchCall.answer = &target;
  snapPointSearch = recordingSearch;
  gridPreferences.snapFlags = SNAP_TO_VERTEX;

  int x = 1200, y = -600;
  EXPECT_TRUE(roundCoordsToObjectPoint(&ctx, &x, &y));
  EXPECT_EQ(QPoint(x, y), QPoint(1234, -567));
  EXPECT_EQ(searchCall.skip, current);
  // Five pixels of 15 units each at zoom 1 make 75 units. At zoom 2 a pixel is 7.5 units, so the
  // tolerance halves in drawing units and stays the same on the screen.
  EXPECT_EQ(searchCall.tolerance, 75);

  ctx.zoom = 2.0f; // 37.5 rounds away from zero
  roundCoordsToObjectPoint(&ctx, &x, &y);
  EXPECT_EQ(searchCall.tolerance, 38);

  // When the search finds nothing the call returns false and must leave the coordinates alone, so
  // that the caller can go on with them.
  searchCall.answer = nullptr;
  x = 1, y = 2;
  EXPECT_FALSE(roundCoordsToObjectPoint(&ctx, &x, &y));
  EXPECT_EQ(QPoint(x, y), QPoint(1, 2));
}

TEST_F(GridTest, ObjectPointSnapNeedsItsFlagAndASearch) {
  FigPoint target(5, 5);
  searchCall = {};
  searchCall.answer = &target;
  snapPointSearch = recordingSearch;
  gridPreferences.snapFlags = SNAP_TO_GRID;
  int x = 0, y = 0;
  EXPECT_FALSE(roundCoordsToObjectPoint(&ctx, &x, &y));
  // With the flag off the search is not even called, though it would have had an answer.
  EXPECT_EQ(searchCall.calls, 0);

  // Now the flag is on and the search is missing: the null pointer has to be noticed before the
  // call.
  snapPointSearch = nullptr;
  gridPreferences.snapFlags = SNAP_TO_VERTEX;
  EXPECT_FALSE(roundCoordsToObjectPoint(&ctx, &x, &y));
  EXPECT_EQ(QPoint(x, y), QPoint(0, 0));
}

// --- Snapping the selection's edges ----------------------------------------

TEST_F(GridTest, DragPutsChosenEdgeOnGridInWholeSteps) {
  useGrid(SMALL, false); // step 600
  struct Case {
    int x0, y0, x1, y1;
    Orientation h, v;
  } const boxes[] = {
      {100, 100, 400, 250, ORIENT_LEFT, ORIENT_TOP},
      {100, 100, 400, 250, ORIENT_RIGHT, ORIENT_BOTTOM},
      {-1000, -700, -350, -90, ORIENT_LEFT, ORIENT_BOTTOM},
      {-1000, -700, -350, -90, ORIENT_RIGHT, ORIENT_TOP},
  };
  for (const Case &b : boxes) {
    ctx.drawing.objects.clear();
    FigLine *line = addTaggedLine(b.x0, b.y0, b.x1, b.y1);
    // The orientation names the edge that has to land on the grid; ex and ey are its position
    // before the drag.
    const int ex = b.h == ORIENT_LEFT ? b.x0 : b.x1;
    const int ey = b.v == ORIENT_TOP ? b.y0 : b.y1;
    // The anchor is where the drag began, here the middle of the box. It need not lie on the grid,
    // because the edge and not the pointer is what snaps.
    const int fixX = (b.x0 + b.x1) / 2, fixY = (b.y0 + b.y1) / 2;
    for (int px = fixX - 2000; px <= fixX + 2000; px += 97) {
      int x = px, y = px - fixX + fixY;
      roundCoordsSnapCurObjectToGrid(&ctx, b.h, b.v, fixX, fixY, &x, &y);
      // The edge moves as far as the adjusted pointer is from the anchor. For the first box the
      // left edge is 100 and the anchor 250, so a pointer set to 150 puts the edge on 0.
      const int movedX = ex + x - fixX, movedY = ey + y - fixY;
      ASSERT_EQ(((movedX % 600) + 600) % 600, 0) << px;
      ASSERT_EQ(((movedY % 600) + 600) % 600, 0) << px;
    }
    // With the pointer still on the anchor, the edge goes to its nearest line.
    int x = fixX, y = fixY;
    roundCoordsSnapCurObjectToGrid(&ctx, b.h, b.v, fixX, fixY, &x, &y);
    // The right edge at 400 shows the rule: 400 / 600 rounds to 1, so it goes to 600, while the
    // left edge at 100 goes back to 0.
    EXPECT_EQ(ex + x - fixX, int(std::lround(ex / 600.0)) * 600) << ex;
    EXPECT_EQ(ey + y - fixY, int(std::lround(ey / 600.0)) * 600) << ey;
    delete line;
  }
  // The list still holds the pointer to the line deleted in the last pass, so it is emptied before
  // the context is destroyed.
  ctx.drawing.objects.clear();
}

TEST_F(GridTest, DragFallsBackToPlainRounding) {
  useGrid(SMALL, false);
  int x = 310, y = -310;
  // Nothing is tagged yet, so there is no edge to align and the pointer itself is rounded: 310 /
  // 600 = 0.517 goes to one whole step.
  roundCoordsSnapCurObjectToGrid(&ctx, ORIENT_LEFT, ORIENT_TOP, 0, 0, &x, &y);
  EXPECT_EQ(QPoint(x, y), QPoint(600, -600)) << "no tagged object";

  // With a tagged line present, the centre orientations alone cause the fallback in the next call:
  // they name no edge.
  addTaggedLine(100, 100, 400, 250);
  x = 310, y = -310;
  roundCoordsSnapCurObjectToGrid(&ctx, ORIENT_CENTER, ORIENT_CENTER, 0, 0, &x, &y);
  EXPECT_EQ(QPoint(x, y), QPoint(600, -600)) << "centre grips";

  useGrid(NONE, false);
  x = 310, y = -310;
  roundCoordsSnapCurObjectToGrid(&ctx, ORIENT_LEFT, ORIENT_TOP, 0, 0, &x, &y);
  EXPECT_EQ(QPoint(x, y), QPoint(310, -310)) << "no grid";
}

TEST_F(GridTest, ArrowKeysMoveEdgeToNextGridLine) {
  useGrid(SMALL, false); // step 600
  // The orientation gives both the edge and the direction of the move. A left edge at 700 goes to
  // 600, hence -100, while one already on 600 moves a full step, -600. An edge one unit past a
  // line counts as being on it: a top at 601 moves by -601 to 0, not by -1 to 600.
  struct Case {
    int x0, y0, x1, y1;
    Orientation h, v;
    int dx, dy; // only the key's axis is checked
    bool horizontal;
  } const cases[] = {
      {100, 0, 1200, 50, ORIENT_RIGHT, ORIENT_NONE, 600, 0, true},   // on a line: one step
      {700, 0, 1000, 50, ORIENT_LEFT, ORIENT_NONE, -100, 0, true},   // between lines
      {600, 0, 1000, 50, ORIENT_LEFT, ORIENT_NONE, -600, 0, true},   // on a line
      {100, 0, 1000, 50, ORIENT_RIGHT, ORIENT_NONE, 200, 0, true},   // between lines
      {-100, 0, 50, 50, ORIENT_LEFT, ORIENT_NONE, -500, 0, true},    // negative, left
      {-900, 0, -100, 50, ORIENT_RIGHT, ORIENT_NONE, 100, 0, true},  // negative, right
      {0, 599, 50, 900, ORIENT_NONE, ORIENT_TOP, 0, -599, false},    // between lines
      {0, 601, 50, 900, ORIENT_NONE, ORIENT_TOP, 0, -601, false},    // a unit off: next line
      {0, -700, 50, -650, ORIENT_NONE, ORIENT_BOTTOM, 0, 50, false}, // negative, down
      {0, -700, 50, -650, ORIENT_NONE, ORIENT_TOP, 0, -500, false},  // negative, up
      {0, 100, 50, 1800, ORIENT_NONE, ORIENT_BOTTOM, 0, 600, false},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(testing::Message() << c.x0 << "," << c.y0 << " " << c.h << c.v);
    ctx.drawing.objects.clear();
    FigLine *line = addTaggedLine(c.x0, c.y0, c.x1, c.y1);
    int dx = 0, dy = 0;
    snapObjectsToGrid(&ctx, c.h, c.v, &dx, &dy);
    if (c.horizontal)
      EXPECT_EQ(dx, c.dx);
    else
      EXPECT_EQ(dy, c.dy);
    delete line;
  }
  ctx.drawing.objects.clear();

  useGrid(NONE, false);
  // Without a grid neither output is written, so the starting values 7 and 8 survive. Callers have
  // to set the deltas beforehand.
  int dx = 7, dy = 8;
  snapObjectsToGrid(&ctx, ORIENT_RIGHT, ORIENT_NONE, &dx, &dy);
  EXPECT_EQ(QPoint(dx, dy), QPoint(7, 8));
}

// --- Status text -----------------------------------------------------------

TEST_F(GridTest, GridInfoNamesGridAndUnit) {
  // The two records follow the seven built-in ones and so get index 7 and 8. Their text is built
  // from the step size, not from their name or tip.
  gridDefinitions.append(
      createGridDefinition("c1", "c1", RED, Qt::DotLine, CUSTOM_GRID_ICON, 0.1f));
  gridDefinitions.append(
      createGridDefinition("c2", "c2", RED, Qt::DotLine, CUSTOM_GRID_ICON, 2.0f));
  // For a built-in grid the unit replaces the %1 of its status tip; an index past the end reads
  // like None.
  struct Case {
    int grid;
    bool metric;
    const char *text;
  } const cases[] = {
      {NONE, true, "No GRID"},
      {SMALL, true, "Half centimeter GRID"},
      {MEDIUM, false, "One inch GRID"},
      {6, false, "Two inch GRID"},
      {7, true, "Custom grid with step size 0.1"},
      {8, false, "Custom grid with step size 2"},
      {99, false, "No GRID"},
  };
  for (const Case &c : cases) {
    useGrid(c.grid, c.metric);
    EXPECT_EQ(gridInfoText(&ctx), c.text);
  }
  useGrid(SMALL, true);
  // The same text goes to the status line, where the base fixture's hook collects it.
  showGridInfo(&ctx);
  ASSERT_FALSE(hooks.statusMessages.isEmpty());
  EXPECT_EQ(hooks.statusMessages.last(), "Half centimeter GRID");
}

// --- Painting the grid -----------------------------------------------------

TEST_F(GridTest, SquareGridLinesFollowShiftAndZoom) {
  gridPreferences.gridColour = RED;
  // The step in pixels is 80 times the zoom, which gives the 40 and 120 in the table.
  useSolidCustomGrid(1.0f, false); // one inch: 80 pixels at zoom 1
  struct Case {
    int shiftX, shiftY;
    float zoom;
    int step; // pixels
  } const cases[] = {
      {0, 0, 1.0f, 80},     {30, 0, 1.0f, 80}, {-10, -10, 1.0f, 80},
      {-170, 85, 1.0f, 80}, {25, 7, 0.5f, 40}, {400, -45, 1.5f, 120},
  };
  const int w = 250, h = 170;
  for (const Case &c : cases) {
    SCOPED_TRACE(testing::Message() << c.shiftX << "," << c.shiftY << " zoom " << c.zoom);
    ctx.shiftX = c.shiftX;
    ctx.shiftY = c.shiftY;
    ctx.zoom = c.zoom;
    const QImage image = paintImage(w, h, drawGrid);
    std::set<int> columns, rows;
    // Expected positions start at 1, and 0 is erased from what is seen below, so the test leaves
    // open whether a line on the very edge of the view is drawn.
    for (int x = 1; x < w; x++)
      if (((x + c.shiftX) % c.step + c.step) % c.step == 0)
        columns.insert(x);
    for (int y = 1; y < h; y++)
      if (((y + c.shiftY) % c.step + c.step) % c.step == 0)
        rows.insert(y);
    // Sample a row and a column that no line of the other direction covers.
    int freeRow = h / 2, freeColumn = w / 2;
    // Starts in the middle and steps off a line if needed. The lines are at least 40 pixels apart,
    // so a free row or column is always close by.
    while (rows.count(freeRow))
      freeRow++;
    while (columns.count(freeColumn))
      freeColumn++;
    std::set<int> seenColumns = redColumns(image, freeRow);
    seenColumns.erase(0);
    std::set<int> seenRows = redRows(image, freeColumn);
    seenRows.erase(0);
    EXPECT_EQ(seenColumns, columns);
    EXPECT_EQ(seenRows, rows);
  }
}

TEST_F(GridTest, MetricGridSpacingIsPerCentimetre) {
  gridPreferences.gridColour = RED;
  useSolidCustomGrid(1.0f, true);
  ctx.zoom = 2.54f; // one centimetre becomes 80 pixels
  const QImage image = paintImage(250, 100, drawGrid);
  // Row 50 lies above the first horizontal line at 80. Position 0 is not erased here, so column 0
  // must stay free of a line.
  EXPECT_EQ(redColumns(image, 50), (std::set<int>{80, 160, 240}));
}

TEST_F(GridTest, BuiltInGridIsDottedInGridColour) {
  gridPreferences.gridColour = RED;
  useGrid(MEDIUM, false);
  const QImage image = paintImage(200, 100, drawGrid);
  // The line crosses 100 rows; a count between 20 and 70 means that it is there but broken,
  // without fixing the exact dot pattern.
  const int onLine = countColour(image, QRect(80, 0, 1, 100), RED);
  EXPECT_GT(onLine, 20);
  EXPECT_LT(onLine, 70);
  // The column beside the line must be empty, so the line is one pixel wide. The area ends at row
  // 78 because the horizontal line at row 80 would add red.
  EXPECT_EQ(countColour(image, QRect(81, 0, 1, 79), RED), 0);
}

TEST_F(GridTest, IsometricGridHasColumnsAndSlantedLines) {
  gridPreferences.gridColour = RED;
  gridDefinitions.append(
      createGridDefinition("Iso", "Iso", RED, Qt::SolidLine, CUSTOM_GRID_ICON, 1.0f));
  // Draw the solid custom record as the Medium isometric grid.
  std::swap(gridDefinitions[ISO_MEDIUM], gridDefinitions.last());
  useGrid(ISO_MEDIUM, false);
  const QImage image = paintImage(240, 200, drawGrid);
  // Columns 69.28 pixels apart.
  for (int x : {69, 139, 208})
    EXPECT_EQ(countColour(image, QRect(x, 0, 1, 200), RED), 200) << x;
  // Falling lines through (0, k * 80) with slope 40 / 69.28.
  for (int k = 0; k <= 1; k++) {
    for (int x : {20, 100, 180}) {
      // A slanted line drops half a row, 40 pixels, per column of 69.28. For k = 1 and x = 100
      // that is 80 + 57.7 = 137.7; rows 136 to 138 are searched, which leaves a pixel of play for
      // how the line is rasterised.
      const double y = k * 80 + x * 40.0 / 69.2820323;
      EXPECT_GT(countColour(image, QRect(x, int(y) - 1, 1, 3), RED), 0) << k << " " << x;
    }
  }
  // Rising lines through (0, k * 80) too.
  for (int x : {20, 60})
    EXPECT_GT(countColour(image, QRect(x, int(80 - x * 40.0 / 69.2820323) - 1, 1, 3), RED), 0);
}

TEST_F(GridTest, IsometricGridReachesCornersOfWideWindow) {
  gridPreferences.gridColour = RED;
  gridDefinitions.append(
      createGridDefinition("Iso", "Iso", RED, Qt::SolidLine, CUSTOM_GRID_ICON, 0.25f));
  std::swap(gridDefinitions[ISO_SMALL], gridDefinitions.last());
  useGrid(ISO_SMALL, false);
  // Over 600 pixels a slanted line falls about 346, far more than the height of 60. Lines that
  // cross the right corners therefore start well above or below the view, and drawing just those
  // that begin inside it would leave the corners empty.
  const int w = 600, h = 60; // 20 pixel rows, 17.3 pixel columns
  const QImage image = paintImage(w, h, drawGrid);
  // Away from the columns, every corner must be crossed by slanted lines.
  for (QRect corner : {QRect(w - 16, 0, 14, 14), QRect(w - 16, h - 14, 14, 14), QRect(2, 0, 14, 14),
                       QRect(2, h - 14, 14, 14)}) {
    int slanted = 0;
    // A pixel column that is red over the full height is one of the vertical grid lines and is
    // left out; red in the others comes from slanted lines.
    for (int x = corner.left(); x <= corner.right(); x++)
      if (countColour(image, QRect(x, 0, 1, h), RED) < h)
        slanted += countColour(image, QRect(x, corner.top(), 1, corner.height()), RED);
    EXPECT_GT(slanted, 0) << corner.x() << "," << corner.y();
  }
}

TEST_F(GridTest, NoGridPaintsNothing) {
  gridPreferences.gridColour = RED;
  // None, a negative index and one past the end of the list must all leave the image white.
  for (int index : {int(NONE), -1, 42}) {
    useGrid(index, false);
    const QImage image = paintImage(100, 100, drawGrid);
    EXPECT_EQ(countColour(image, image.rect(), Qt::white), 100 * 100) << index;
  }
  useGrid(MEDIUM, false);
  ctx.setPainter(nullptr);
  drawGrid(&ctx); // no painter: nothing to do
  drawPageborders(&ctx);
}

TEST_F(GridTest, DegenerateStepsPaintNothingOrOneLinePerPixel) {
  gridPreferences.gridColour = RED;
  useSolidCustomGrid(0.0f, false);
  QImage image = paintImage(100, 50, drawGrid);
  EXPECT_EQ(countColour(image, image.rect(), RED), 0);
  // Changes the current grid in place: the custom record is the last in the list and is the one
  // selected.
  setGridStepSize(gridDefinitions.last(), -1.0f);
  image = paintImage(100, 50, drawGrid);
  EXPECT_EQ(countColour(image, image.rect(), RED), 0);
  // A step far below one pixel covers the view instead of looping for ages.
  setGridStepSize(gridDefinitions.last(), 1e-20f);
  image = paintImage(100, 50, drawGrid);
  // One line per pixel in each direction turns the whole image red, its first row and column
  // included.
  EXPECT_EQ(countColour(image, image.rect(), RED), 100 * 50);
}

TEST_F(GridTest, GridPaintingRestoresAntialiasingPreference) {
  useGrid(MEDIUM, false);
  for (bool preference : {false, true}) {
    otherPreferencesData.antialiasing = preference;
    QImage image(50, 50, QImage::Format_RGB32);
    QPainter painter(&image);
    // The hint is set to the opposite of the preference first, so finding the preference
    // afterwards proves that the call set it. It is turned round again before the second function
    // for the same reason.
    painter.setRenderHint(QPainter::Antialiasing, !preference);
    ctx.setPainter(&painter);
    drawGrid(&ctx);
    EXPECT_EQ(painter.testRenderHint(QPainter::Antialiasing), preference);
    painter.setRenderHint(QPainter::Antialiasing, !preference);
    drawPageborders(&ctx);
    EXPECT_EQ(painter.testRenderHint(QPainter::Antialiasing), preference);
    // The painter and the image end with this pass of the loop, so the context must not keep the
    // pointer.
    ctx.setPainter(nullptr);
  }
}

// --- Page border -----------------------------------------------------------

TEST_F(GridTest, PageBorderUsesRealPaperSize) {
  // A4 at 80 pixels per inch and zoom 0.2: 21.0 x 29.7 cm give 132 x 187
  // pixels (whole centimetres would put the bottom at 189).
  ctx.zoom = 0.2f;
  ctx.paperIndex = PAPER_A4;
  // The shift moves the page against the view: 132 - 20 = 112 on the right and 187 + 15 = 202 at
  // the bottom. Landscape swaps width and height.
  struct Case {
    bool landscape;
    int shiftX, shiftY;
    int right, bottom;
  } const cases[] = {
      {false, 0, 0, 132, 187},
      {true, 0, 0, 187, 132},
      {false, 20, -15, 112, 202},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(testing::Message() << c.landscape << " " << c.shiftX << "," << c.shiftY);
    ctx.landscape = c.landscape;
    ctx.shiftX = c.shiftX;
    ctx.shiftY = c.shiftY;
    const QImage image = paintImage(230, 230, drawPageborders);
    const int left = -c.shiftX, top = -c.shiftY;
    // A page that begins left of the view is visible from column 0, so the sampled row starts
    // there and not at a negative x.
    const int x0 = std::max(left, 0);
    // The row stops one pixel short of the right border, whose black pixels would otherwise show
    // up in the check of the row above.
    const QRect bottomRow(x0, c.bottom, c.right - x0, 1);
    // A quarter of the pixels is enough, so a broken line passes; the empty rows on either side
    // then pin the border to exactly this row.
    EXPECT_GT(countColour(image, bottomRow, Qt::black), bottomRow.width() / 4);
    EXPECT_EQ(countColour(image, bottomRow.translated(0, 1), Qt::black), 0);
    EXPECT_EQ(countColour(image, bottomRow.translated(0, -1), Qt::black), 0);
    // Starts below the top border and ends above the bottom one, so neither corner adds to the
    // count.
    const QRect rightColumn(c.right, std::max(top, 0) + 1, 1, c.bottom - std::max(top, 0) - 1);
    EXPECT_GT(countColour(image, rightColumn, Qt::black), rightColumn.height() / 4);
    EXPECT_EQ(countColour(image, rightColumn.translated(1, 0), Qt::black), 0);
    // The top border is drawn only when the page top is scrolled into view.
    if (top > 0)
      EXPECT_GT(countColour(image, QRect(x0 + 1, top, c.right - x0 - 1, 1), Qt::black), 10);
    else
      EXPECT_EQ(countColour(image, QRect(0, 0, c.right, 1), Qt::black), 0);
  }
}

TEST_F(GridTest, PageBorderNeedsMarginFlagAndValidPaper) {
  ctx.zoom = 0.2f;
  ctx.showMargin = false;
  QImage image = paintImage(230, 230, drawPageborders);
  EXPECT_EQ(countColour(image, image.rect(), Qt::black), 0);
  // The margin is switched back on so that the invalid paper index is the one reason left for a
  // blank image. Both values lie just outside the table.
  ctx.showMargin = true;
  for (int paper : {-1, PAPER_SIZE_COUNT}) {
    ctx.paperIndex = paper;
    image = paintImage(230, 230, drawPageborders);
    EXPECT_EQ(countColour(image, image.rect(), Qt::black), 0) << paper;
  }
}

// --- Custom grids in JSON ----------------------------------------------------

TEST_F(GridTest, CustomGridsSurviveJsonRoundTrip) {
  // The umlaut checks that a name outside ASCII survives the trip through JSON.
  gridDefinitions.append(createGridDefinition(QString::fromUtf8("Gitter \u00fc"), "Fine",
                                              QColor(10, 20, 30), Qt::DashLine, CUSTOM_GRID_ICON,
                                              0.25f));
  gridDefinitions.append(createGridDefinition("Coarse", "Coarse tip", QColor(200, 100, 0),
                                              Qt::SolidLine, CUSTOM_GRID_ICON, 3.3f));
  const QString json = customGridDefinitionsToJson();
  // Members in sorted order, indented by four spaces per level.
  const int color = json.indexOf("\"COLOR\""), name = json.indexOf("\"NAME\"");
  const int pen = json.indexOf("\"PENSTYLE\""), tip = json.indexOf("\"STATUS_TIP\"");
  const int step = json.indexOf("\"STEPSIZE\"");
  // indexOf gives -1 for a missing member, so the chain of comparisons also proves that the five
  // names are present. It looks at the first occurrence of each, that is, at the first grid.
  EXPECT_TRUE(color >= 0 && color < name && name < pen && pen < tip && tip < step)
      << qPrintable(json);
  // The colour is written as the decimal text of its ARGB value, here 4278850590 with the opaque
  // alpha on top. That is beyond a signed 32-bit int, so a reader must parse it as unsigned.
  EXPECT_TRUE(
      json.contains("\n        \"COLOR\": \"" + QString::number(QColor(10, 20, 30).rgb()) + "\""))
      << qPrintable(json);

  // mid copies the pointers and resize drops them from the list without deleting the records, so
  // the originals stay alive to be compared. From here on this test owns them, hence the
  // qDeleteAll at its end.
  QList<GridDefinition *> originals = gridDefinitions.mid(7);
  gridDefinitions.resize(7);
  // The result is the number of grids added. It is 2 and not 9, so the built-in grids are not part
  // of the JSON.
  EXPECT_EQ(appendCustomGridsFromJson(json), 2);
  ASSERT_EQ(gridDefinitions.size(), 9);
  for (int i = 0; i < 2; i++) {
    const GridDefinition *a = originals[i];
    const GridDefinition *b = gridDefinitions[7 + i];
    EXPECT_EQ(b->name, a->name);
    EXPECT_EQ(b->statusTip, a->statusTip);
    EXPECT_EQ(b->color, a->color);
    EXPECT_EQ(b->penStyle, a->penStyle);
    // Compared exactly: even 3.3f, which has no exact binary form, must come back as the same
    // float.
    EXPECT_EQ(b->stepSize, a->stepSize);
    EXPECT_EQ(b->iconPath, ":/grid/images/grid/grid_custom.png");
    EXPECT_EQ(b->menuAction, nullptr);
    // The derived steps must be right on a record that was read back too. They come from the float
    // widened to double, so the expected value widens it the same way.
    EXPECT_DOUBLE_EQ(b->metricStep, double(a->stepSize) * 472.440944);
    EXPECT_DOUBLE_EQ(b->imperialHalfStep, double(a->stepSize) * 600.0);
  }
  qDeleteAll(originals);
}

TEST_F(GridTest, JsonThatIsNoArrayAddsNoGrid) {
  // An empty text, plain words, an object and an array without its end: none may add a record or
  // disturb the seven that are there.
  for (const char *text : {"", "not json", "{\"NAME\": \"x\"}", "[1, 2"}) {
    EXPECT_EQ(appendCustomGridsFromJson(text), 0) << text;
    EXPECT_EQ(gridDefinitions.size(), 7);
  }
  // With no custom grid the result is an empty array and not an empty text; simplified folds the
  // line break inside it to one space.
  EXPECT_EQ(customGridDefinitionsToJson().simplified(), "[ ]");
}

TEST_F(GridTest, SettingsStoreKeepsCustomGridsThroughTheGridList) {
  gridDefinitions.append(createGridDefinition("Mine", "Mine", QColor(1, 2, 3), Qt::DashDotLine,
                                              CUSTOM_GRID_ICON, 1.5f));
  const QString path = testsupport::tempPath("grids.ini");
  {
    // The block ends the life of the store, and QSettings writes pending changes when it is
    // destroyed, so the second store finds them in the file.
    QSettings store(path, QSettings::IniFormat);
    writeCustomGrids(&store);
  }
  // Rebuilding the list drops the custom grid from memory, so finding it again below shows that it
  // came from the file.
  deleteGridDefinitions();
  createDefaultGridDefinitions();
  {
    QSettings store(path, QSettings::IniFormat);
    readCustomGrids(store);
  }
  ASSERT_EQ(gridDefinitions.size(), 8);
  EXPECT_EQ(gridDefinitions[7]->name, "Mine");
  EXPECT_EQ(gridDefinitions[7]->penStyle, int(Qt::DashDotLine));
  EXPECT_EQ(gridDefinitions[7]->stepSize, 1.5f);
  EXPECT_EQ(gridDefinitions[7]->color, QColor(1, 2, 3));
  // The hook counts the whole list, the seven built-in grids included.
  EXPECT_EQ(customGridHooks().gridCount(), 8);
}

} // namespace

} // namespace TRAZEL_UNITY_ID
