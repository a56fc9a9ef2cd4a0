// The constraint menu of the main window sets the line-constraint flags, and
// the segment gestures follow them: the move handler a line gesture takes
// under each choice puts the segment end where the constraint allows.
#include "MainWindowFixture.h"

#include "model/FigContext.h"
#include "model/gfx_math.h"
#include "model/gridRound.h"
#include "model/settings.h"
#include "modes/u_elastic.h"
#include "render/grid.h"

#include <QPoint>

namespace TRAZEL_UNITY_ID {

namespace {

class ConstraintMenuTest : public MainWindowTest {
protected:
  // The end of a segment from (0, 0) after the pointer moved to (x, y), under
  // the constraint chosen last.
  QPoint segmentEnd(int x, int y) {
    fix_x = fix_y = cur_x = cur_y = 0;
    lineMoveHandler()(active()->figContext, x, y);
    return QPoint(cur_x, cur_y);
  }
};

TEST_F(ConstraintMenuTest, EachChoiceSetsItsFlagsAndTheSegmentFollows) {
  ASSERT_NE(active(), nullptr);
  gridPreferences.snapFlags = 0;
  const struct {
    int index;
    int manhattan, mountain, latexarrow, latexline;
    QPoint pointer, end;
  } cases[] = {
      {2, 1, 0, 0, 0, {100, -30}, {100, 0}},    // manhattan
      {3, 0, 1, 0, 0, {100, -30}, {100, -100}}, // mountain
      {1, 1, 1, 0, 0, {100, -30}, {100, 0}},    // both
      {5, 0, 0, 0, 1, {1000, 480}, {1000, 500}}, {4, 0, 0, 1, 0, {1000, 190}, {1000, 250}},
      {0, 0, 0, 0, 0, {100, -30}, {100, -30}},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(window->constraintActions[c.index]->text().toStdString());
    // Every flag set before: the choice clears what it does not set.
    manhattan_mode = mountain_mode = latexarrow_mode = latexline_mode = 1;
    window->constraintActions[c.index]->trigger();
    EXPECT_EQ(manhattan_mode, c.manhattan);
    EXPECT_EQ(mountain_mode, c.mountain);
    EXPECT_EQ(latexarrow_mode, c.latexarrow);
    EXPECT_EQ(latexline_mode, c.latexline);
    EXPECT_EQ(segmentEnd(c.pointer.x(), c.pointer.y()), c.end);
  }
}

// Under the LaTeX line constraint the end lies on a multiple of the grid's
// rounding step unless positions already snap to the grid.
TEST_F(ConstraintMenuTest, LatexLineFollowsTheGridStep) {
  CFigContext *ctx = active()->figContext;
  // A custom grid of 1/1.2 inch: a tenth of it is 100 FIG units.
  const bool builtIn = !gridDefinitions.isEmpty();
  if (!builtIn)
    createDefaultGridDefinitions();
  gridDefinitions.append(createGridDefinition(QStringLiteral("Test"), QStringLiteral("Test"),
                                              Qt::red, Qt::SolidLine, QString(), 1.0f / 1.2f));
  const int grid = int(gridDefinitions.size()) - 1;
  ctx->metric = false;
  ctx->magnetMode = 0;
  ctx->gridIndex = grid;
  ASSERT_EQ(round2(getGridRound(ctx)), 100);

  window->constraintActions[5]->trigger();
  gridPreferences.snapFlags = 0;
  EXPECT_EQ(segmentEnd(1050, 480), QPoint(1000, 500));
  gridPreferences.snapFlags = SNAP_TO_GRID;
  EXPECT_EQ(segmentEnd(1050, 480), QPoint(1050, 525)) << "snapped positions: step 1";

  gridPreferences.snapFlags = 0;
  ctx->gridIndex = 0;
  delete gridDefinitions.takeLast();
  if (!builtIn)
    deleteGridDefinitions();
}

} // namespace

} // namespace TRAZEL_UNITY_ID
