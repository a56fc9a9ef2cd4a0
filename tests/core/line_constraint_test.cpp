// Where the free end of a segment goes under each line constraint.
#include "modes/lineConstraint.h"

#include <QPoint>
#include <climits>
#include <gtest/gtest.h>

namespace TRAZEL_UNITY_ID {

namespace {

// Screen y grows downward, so a pointer at y -30 lies above the fixed point. The chosen direction
// sets the sign of each axis and the longer of the two pointer distances sets the length: from
// (1000, 2000) to (1200, 1940) the distances are 200 and 60, so the rising diagonal ends at (1200,
// 1800). With both constraints on, axes and diagonals compete: (100, -30) stays horizontal while
// (100, -80) goes to the diagonal.
TEST(LineConstraint, EndOnTheNearestAllowedDirection) {
  const struct {
    const char *name;
    bool manhattan, mountain;
    QPoint fix, pointer, end;
  } cases[] = {
      {"manhattan", true, false, {0, 0}, {100, -30}, {100, 0}},
      {"mountain", false, true, {0, 0}, {100, -30}, {100, -100}},
      {"both", true, true, {0, 0}, {100, -30}, {100, 0}},
      // Exactly 45 degrees above the horizontal is vertical, below horizontal.
      {"manhattan at +45", true, false, {0, 0}, {100, -100}, {0, -100}},
      {"manhattan at -45", true, false, {0, 0}, {100, 100}, {100, 0}},
      {"manhattan steep left", true, false, {500, 500}, {450, 800}, {500, 800}},
      {"manhattan straight up", true, false, {0, 0}, {0, -70}, {0, -70}},
      // Straight above the fixed point the mountain constraint falls.
      {"mountain straight up", false, true, {0, 0}, {0, -100}, {-100, -100}},
      {"mountain straight down", false, true, {0, 0}, {0, 100}, {100, 100}},
      {"mountain falling, long x", false, true, {0, 0}, {100, 30}, {100, 100}},
      {"mountain falling, long y", false, true, {0, 0}, {30, 100}, {100, 100}},
      {"mountain rising, long y", false, true, {0, 0}, {-30, 100}, {-100, 100}},
      {"mountain away from the origin", false, true, {1000, 2000}, {1200, 1940}, {1200, 1800}},
      {"both, steep", true, true, {0, 0}, {20, -100}, {0, -100}},
      {"both, rising", true, true, {0, 0}, {100, -80}, {100, -100}},
      {"both, falling", true, true, {0, 0}, {100, 80}, {100, 100}},
      {"both, left and down", true, true, {0, 0}, {-100, 10}, {-100, 0}},
      {"both, straight down", true, true, {0, 0}, {0, 90}, {0, 90}},
      {"none", false, false, {0, 0}, {123, -45}, {123, -45}},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    // No case expects -7 in its end, so a coordinate the call fails to write shows up as a
    // mismatch.
    int x = -7, y = -7;
    ASSERT_TRUE(constrainedLineEnd(c.fix.x(), c.fix.y(), c.pointer.x(), c.pointer.y(), c.manhattan,
                                   c.mountain, &x, &y));
    EXPECT_EQ(QPoint(x, y), c.end);
  }
}

// A pointer within 2 units of the fixed point leaves the end where it was.
TEST(LineConstraint, PointerAtTheFixedPointLeavesTheEnd) {
  // Both outputs must keep their old values when the call returns false, so callers can go on
  // using the previous end.
  for (QPoint pointer : {QPoint(10, 10), QPoint(11, 11), QPoint(9, 11), QPoint(10, 11)}) {
    int x = 77, y = 88;
    EXPECT_FALSE(constrainedLineEnd(10, 10, pointer.x(), pointer.y(), true, true, &x, &y));
    EXPECT_EQ(QPoint(x, y), QPoint(77, 88));
  }
  // The limit is exclusive: a pointer exactly 2 units away on one axis already gives an end.
  int x = 0, y = 0;
  EXPECT_TRUE(constrainedLineEnd(10, 10, 12, 10, true, false, &x, &y));
  EXPECT_EQ(QPoint(x, y), QPoint(12, 10));
}

TEST(LineConstraint, FarCoordinatesDoNotOverflow) {
  int x = 0, y = 0;
  // The distances are 100000000 and 99999999, so the longer one puts y at 2000000000 - 100000000.
  ASSERT_TRUE(
      constrainedLineEnd(2000000000, 2000000000, 2100000000, 1900000001, false, true, &x, &y));
  EXPECT_EQ(QPoint(x, y), QPoint(2100000000, 1900000000));
  // The y distance is 4000000000, more than an int holds; carried over to x it would give
  // -6000000000.
  ASSERT_TRUE(
      constrainedLineEnd(-2000000000, 2000000000, -2100000000, -2000000000, false, true, &x, &y));
  EXPECT_EQ(x, INT_MIN) << "beyond the int range the end stops at its edge";
}

TEST(LineConstraint, LatexStepFromSnappingAndGrid) {
  EXPECT_EQ(latexStep(true, 100.0), 1) << "snapped positions need no step";
  EXPECT_EQ(latexStep(false, 100.0), 100);
  EXPECT_EQ(latexStep(false, 118.110236), 118);
  EXPECT_EQ(latexStep(false, 0.0), 1) << "no grid";
  // A grid finer than one unit still gives a step of 1, so the step never drops to zero.
  EXPECT_EQ(latexStep(false, 0.4), 1);
}

TEST(LineConstraint, LatexEndOnASlopeAndAStep) {
  const struct {
    const char *name;
    bool arrow;
    // A step of 0 must give the same end as a step of 1.
    int step;
    QPoint pointer, end;
  } cases[] = {
      {"line, step 1", false, 1, {1000, 480}, {1000, 500}},
      {"line, step 100", false, 100, {1050, 480}, {1000, 500}},
      {"line, no grid", false, 0, {1000, 480}, {1000, 500}},
      // 10.8 degrees: the line slope (5, 1), the arrow slope (4, 1).
      {"shallow line", false, 1, {1000, 190}, {1000, 200}},
      {"shallow arrow", true, 1, {1000, 190}, {1000, 250}},
      {"up and left", false, 1, {-1000, -480}, {-1000, -500}},
      {"vertical", false, 100, {0, 730}, {0, 700}},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    int x = 0, y = 0;
    // The end lies on a slope LaTeX can draw, so y follows x: on slope (2, 1), pointer x 1050 with
    // step 100 becomes 1000 and y 500. Arrows have fewer slopes than lines, hence the steeper end
    // for the same shallow pointer.
    latexLineEnd(0, 0, c.pointer.x(), c.pointer.y(), c.arrow, c.step, &x, &y);
    EXPECT_EQ(QPoint(x, y), c.end);
  }
}

} // namespace

} // namespace TRAZEL_UNITY_ID
