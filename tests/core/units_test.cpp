// Rounding and unit conversion.
#include "model/FigContext.h"
#include "model/gfx_math.h"
#include "model/settings.h"

#include <climits>
#include <cmath>
#include <gtest/gtest.h>

namespace TRAZEL_UNITY_ID {

namespace {

// Ties move away from zero (2.5 gives 3, -2.5 gives -3) and results past the int range stop at
// INT_MAX or INT_MIN. NaN has no nearest integer and must come back as 0.
TEST(Round2, HalvesAwayFromZero) {
  struct Case {
    double in;
    int out;
  } cases[] = {
      {2.5, 3},        {-2.5, -3},       {2.49, 2},        {-0.5, -1},   {0.49999, 0},
      {-1.5, -2},      {7.5, 8},         {0.0, 0},         {187.5, 188}, {-0.49, 0},
      {1e12, INT_MAX}, {-1e12, INT_MIN}, {1e300, INT_MAX}, {NAN, 0},
  };
  for (const Case &c : cases)
    EXPECT_EQ(round2(c.in), c.out) << "round2(" << c.in << ")";
}

// The two-argument round is the project's own overload. The ties 2.5 and -1.25 are exact in
// binary, so they really test the tie rule: -1.25 to one place gives -1.3.
TEST(RoundDecimals, RoundsToPlaces) {
  struct Case {
    double in;
    int decimals;
    double out;
  } cases[] = {
      {1.23456, 2, 1.23}, {2.5, 0, 3.0}, {-2.5, 0, -3.0}, {1.235, 1, 1.2}, {-1.25, 1, -1.3},
  };
  for (const Case &c : cases)
    EXPECT_DOUBLE_EQ(round(c.in, c.decimals), c.out) << c.in << " to " << c.decimals;
}

// Two places means scale by 100, cut to an int, scale back: 1.23999 becomes 123.999, then 123,
// then 1.23.
TEST(Truncate, CutsTowardZero) {
  EXPECT_FLOAT_EQ(truncate(1.23999f, 2), 1.23f);
  EXPECT_FLOAT_EQ(truncate(-1.23999f, 2), -1.23f);
  EXPECT_FLOAT_EQ(truncate(7.9f, 0), 7.0f);
  // Products beyond the int range pin to its minimum rather than overflow.
  EXPECT_FLOAT_EQ(truncate(5e9f, 0), float(INT_MIN));
  // The value itself fits an int, but 3e7 times 1000 does not, so the pinned minimum is what gets
  // divided by 1000.
  EXPECT_FLOAT_EQ(truncate(3e7f, 3), float(INT_MIN) / 1000.0f);
}

// The conversions read process-wide preferences, so each test works on the globals and the fixture
// puts both structures back afterwards.
class UnitsTest : public ::testing::Test {
protected:
  void SetUp() override {
    savedOther = otherPreferencesData;
    savedGrid = gridPreferences;
    // With 0 here the expected values rest on 80 pixels per inch, so a pixel is 1200 / 80 = 15 Fig
    // units.
    gridPreferences.dpiAtZoom100 = 0;
  }
  void TearDown() override {
    otherPreferencesData = savedOther;
    gridPreferences = savedGrid;
  }
  OtherPreferencesData savedOther;
  GridPreferences savedGrid;
};

TEST_F(UnitsTest, ConvertToCoordFollowsPreferredUnit) {
  CFigContext ctx;
  // Differs from the horizontal 80 so that a mix-up of axes shows: one vertical pixel is 1200 / 72
  // = 16.67, rounded to 17, against 15 horizontally.
  ctx.pixPerInchY = 72.0f;
  struct Case {
    int unit;
    double value;
    bool horizontal;
    int out;
  } cases[] = {
      {UNIT_CM, 1.0, true, 472},     {UNIT_CM, 2.54, true, 1200}, {UNIT_INCH, 1.0, true, 1200},
      {UNIT_INCH, -0.5, true, -600}, {UNIT_PIXEL, 1.0, true, 15}, {UNIT_PIXEL, 1.0, false, 17},
      {UNIT_FIG, 3.5, true, 4},      {UNIT_FIG, -3.5, true, -4},  {7, 1.0, true, 0},
  };
  // One centimetre is 1200 / 2.54 = 472.44, hence 472. The unknown unit 7 yields 0.
  for (const Case &c : cases) {
    otherPreferencesData.preferredUnit = c.unit;
    EXPECT_EQ(convertToCoord(&ctx, c.value, c.horizontal), c.out)
        << "unit " << c.unit << " value " << c.value;
  }
}

// The int coord selects the integer overload. Pixels come out whole whatever the decimals: 1207 /
// 15 = 80.47 gives 80, 1208 / 15 = 80.53 gives 81. The unknown unit 9 is treated as centimetres
// here.
TEST_F(UnitsTest, ConvertIntCoordinateToUnit) {
  CFigContext ctx;
  struct Case {
    int coord;
    int unit;
    int decimals;
    double out;
  } cases[] = {
      {1200, UNIT_INCH, 4, 1.0},   {1200, UNIT_CM, 4, 2.54},    {1200, UNIT_PIXEL, 4, 80.0},
      {1207, UNIT_PIXEL, 4, 80.0}, {1208, UNIT_PIXEL, 4, 81.0}, {1234, UNIT_FIG, 0, 1234.0},
      {1200, 9, 4, 2.54},          {1000, UNIT_CM, 2, 2.12},    {-600, UNIT_INCH, 1, -0.5},
  };
  for (const Case &c : cases)
    EXPECT_DOUBLE_EQ(convertToUnit(&ctx, c.coord, c.unit, c.decimals), c.out)
        << c.coord << " unit " << c.unit;
}

// The double value selects the other overload, which differs for an unknown unit: it returns 0
// instead of centimetres. Fig units pass through unrounded, so 12.25 survives zero decimals.
TEST_F(UnitsTest, ConvertRealCoordinateToUnit) {
  CFigContext ctx;
  struct Case {
    double value;
    int unit;
    int decimals;
    double out;
  } cases[] = {
      {1200.0, UNIT_INCH, 4, 1.0}, {600.0, UNIT_CM, 3, 1.27}, {1207.5, UNIT_PIXEL, 4, 81.0},
      {12.25, UNIT_FIG, 0, 12.25}, {1200.0, 9, 4, 0.0},
  };
  for (const Case &c : cases)
    EXPECT_DOUBLE_EQ(convertToUnit(&ctx, c.value, c.unit, c.decimals), c.out)
        << c.value << " unit " << c.unit;
}

TEST_F(UnitsTest, PixelUnitFollowsDocumentResolution) {
  gridPreferences.dpiAtZoom100 = 2;
  CFigContext ctx;
  otherPreferencesData.preferredUnit = UNIT_PIXEL;
  // 1200 / 72 = 16.666…: the quotient is taken in single precision.
  EXPECT_EQ(convertToCoord(&ctx, 3.0, true), round2(3.0 * double(1200.0f / 72.0f)));
  // At 72 pixels per inch, one inch of 1200 units is 72 pixels, not the 80 of the other tests.
  EXPECT_DOUBLE_EQ(convertToUnit(&ctx, 1200, UNIT_PIXEL, 4), 72.0);
}

} // namespace

} // namespace TRAZEL_UNITY_ID
