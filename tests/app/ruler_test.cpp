// Rulers: tick positions and numbers at 80 pixels per inch, and the painted
// marks.

#include "app/QRuler.h"

#include <QApplication>
#include <QImage>
#include <gtest/gtest.h>
#include <memory>

namespace TRAZEL_UNITY_ID {

namespace {

constexpr double PPI = 80.0;

std::unique_ptr<QRuler> makeRuler(double unit, double origin, int length) {
  auto ruler = std::make_unique<QRuler>(QRuler::Horizontal, nullptr);
  ruler->resize(length, 20);
  ruler->setRulerUnit(unit);
  ruler->setOrigin(origin);
  return ruler;
}

struct LevelCase {
  const char *what;
  double unit;
  double scaleMeter;
  double spacing; // expected pixels between ticks; 0 for no ticks
  bool numbered;
};

} // namespace

TEST(RulerTest, TickSpacingAt80PixelsPerInch) {
  const double cm = PPI / 2.54 / 100;
  const double inch = PPI / 100;
  const LevelCase cases[] = {
      {"cm fine", cm, 10, 80 / 2.54 / 10, false},
      {"cm middle", cm, 50, 80 / 2.54 / 2, false},
      {"cm main", cm, 100, 80 / 2.54, true},
      {"cm at zoom 0.25, fine", cm * 0.25, 10, 0, false},
      {"cm at zoom 0.25, middle", cm * 0.25, 50, 80 / 2.54 / 8, false},
      {"cm at zoom 0.25, main", cm * 0.25, 100, 80 / 2.54 / 4, false},
      {"inch fine", inch, 10, 8, false},
      {"inch middle", inch, 50, 40, false},
      {"inch main", inch, 100, 80, true},
  };
  for (const LevelCase &c : cases) {
    auto ruler = makeRuler(c.unit, 0, 400);
    const QList<QRuler::Tick> ticks =
        ruler->levelTicks(c.scaleMeter, 0, 400, c.scaleMeter == 100); // as painted
    if (c.spacing == 0) {
      EXPECT_TRUE(ticks.isEmpty()) << c.what;
      continue;
    }
    // From the origin forward to the end, then the origin again going back.
    const int forward = static_cast<int>(400 / c.spacing + 1e-9) + 1;
    ASSERT_EQ(ticks.size(), forward + 1) << c.what;
    for (int i = 0; i < forward; ++i) {
      EXPECT_NEAR(ticks[i].position, i * c.spacing, 1e-9) << c.what << " tick " << i;
      EXPECT_EQ(ticks[i].number, c.numbered ? i : -1) << c.what << " tick " << i;
    }
    EXPECT_DOUBLE_EQ(ticks.last().position, 0.0);
    EXPECT_EQ(ticks.last().number, -1) << "no numbers running back from the origin";
  }
}

TEST(RulerTest, NumbersCountWholeUnitsFromTheOrigin) {
  const double inch = PPI / 100;
  // Origin inside: numbers to its right, bare ticks to its left.
  auto inside = makeRuler(inch, 100, 400);
  QList<QRuler::Tick> ticks = inside->levelTicks(100, 0, 400, true);
  ASSERT_EQ(ticks.size(), 4 + 2);
  EXPECT_EQ(ticks[0].number, 0);
  EXPECT_DOUBLE_EQ(ticks[3].position, 340.0);
  EXPECT_EQ(ticks[3].number, 3);
  EXPECT_DOUBLE_EQ(ticks[5].position, 20.0);
  EXPECT_EQ(ticks[5].number, -1);

  // Scrolled right: the first tick at or before the left edge carries the
  // whole units between it and the origin.
  auto scrolled = makeRuler(inch, -500, 400);
  ticks = scrolled->levelTicks(100, 0, 400, true);
  ASSERT_FALSE(ticks.isEmpty());
  EXPECT_DOUBLE_EQ(ticks[0].position, -20.0);
  EXPECT_EQ(ticks[0].number, 6);
  EXPECT_EQ(ticks[1].number, 7);

  // Only negative coordinates visible: ticks but no numbers.
  auto negative = makeRuler(inch, 1000, 400);
  ticks = negative->levelTicks(100, 0, 400, true);
  ASSERT_FALSE(ticks.isEmpty());
  EXPECT_DOUBLE_EQ(ticks[0].position, 440.0); // whole steps short of the end
  EXPECT_DOUBLE_EQ(ticks[1].position, 360.0);
  for (const QRuler::Tick &tick : ticks)
    EXPECT_EQ(tick.number, -1);

  // An origin scrolled absurdly far keeps a bounded number of ticks.
  auto far = makeRuler(inch, -1e15, 400);
  EXPECT_LE(far->levelTicks(100, 0, 400, true).size(), 7);
}

TEST(RulerTest, PaintedTicksReachTheirDepth) {
  auto ruler = makeRuler(PPI / 100, 0, 200); // inches
  ruler->setMouseTrack(false);
  const QImage image = ruler->grab().toImage();
  ASSERT_EQ(image.height(), 20);
  auto dark = [&](int x, int y) { return qGray(image.pixel(x, y)) < 100; };
  EXPECT_TRUE(dark(80, 1)) << "whole inch: full height";
  EXPECT_TRUE(dark(40, 8)) << "half inch: from a quarter of the height";
  EXPECT_FALSE(dark(40, 2));
  EXPECT_TRUE(dark(8, 17)) << "tenth: from two thirds of the height";
  EXPECT_FALSE(dark(8, 10));
  EXPECT_FALSE(dark(60, 10)) << "between ticks the background shows";
  EXPECT_EQ(QColor(image.pixel(60, 10)), QColor(236, 233, 216));
}

TEST(RulerTest, PointerMarkFollowsTheCursorPosition) {
  auto ruler = makeRuler(PPI / 100, 0, 200);
  ruler->setCursorPos(QPoint(123, 0));
  QImage image = ruler->grab().toImage();
  EXPECT_EQ(QColor(image.pixel(123, 10)), QColor(Qt::red));
  ruler->setMouseTrack(false);
  EXPECT_FALSE(ruler->hasMouseTracking());
  image = ruler->grab().toImage();
  EXPECT_NE(QColor(image.pixel(123, 10)), QColor(Qt::red));
  ruler->setMouseTrack(true);
  EXPECT_TRUE(ruler->hasMouseTracking());
}

TEST(RulerTest, MinimumSizes) {
  QRuler horizontal(QRuler::Horizontal, nullptr);
  QRuler vertical(QRuler::Vertical, nullptr);
  EXPECT_EQ(horizontal.minimumSizeHint(), QSize(0, 20));
  EXPECT_EQ(vertical.minimumSizeHint(), QSize(20, 0));
  EXPECT_DOUBLE_EQ(horizontal.rulerUnit(), 1.0);
  EXPECT_DOUBLE_EQ(horizontal.origin(), 0.0);
}

} // namespace TRAZEL_UNITY_ID
