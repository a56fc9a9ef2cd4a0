// Saving and restoring geometry: after any mix of scaling, turning,
// mirroring and point moves, restoring the saved values gives the same file
// byte for byte, where applying the inverse changes would not.

#include "fig_test_util.h"

#include "fig/u_scale_obj.h"
#include "model/geomSnapshot.h"
#include "model/u_flip.h"
#include "model/u_relocate.h"
#include "model/u_rotate.h"

#include <gtest/gtest.h>

namespace TRAZEL_UNITY_ID {

using namespace testsupport;

namespace {

// A compound holding one object of each kind, a rounded box among them, and
// a polyline outside it linked to the box's first side.
QByteArray figure() {
  return figtest::header32() +
         "6 1000 1000 4000 3000\n"
         "4 0 0 50 -1 0 10 0.0000 4 135 450 1200 1200 Hello\\001\n"
         "2 4 0 1 0 7 50 -1 -1 0.000 0 0 100 0 0 5\n"
         "\t 1000 1500 3000 1500 3000 2500 1000 2500 1000 1500\n"
         "1 1 0 1 0 7 50 -1 -1 0.000 1 0.5236 2500 2000 400 200 2500 2000 2900 2000\n"
         "5 1 0 1 0 7 50 -1 -1 0.000 0 0 1 0 2000.000 2000.000 1500 2000 2000 1500 2500 2000\n"
         "\t1 1 1.00 60.00 120.00\n"
         "3 2 0 1 0 7 50 -1 -1 0.000 0 0 0 4\n"
         "\t 1000 3000 2000 2800 3000 3000 4000 2900\n"
         "\t 0.000 -1.000 -1.000 0.000\n"
         "-6\n";
}

TEST(GeomSnapshot, RestoresExactlyWhereInverseChangesDrift) {
  CFigContext ctx;
  ASSERT_TRUE(figtest::loadBytes(&ctx, figure()));
  const QByteArray before = figtest::writeBytes(&ctx, "before.fig");
  ASSERT_FALSE(before.isEmpty());
  ASSERT_EQ(ctx.drawing.objects.size(), 1);
  auto *compound = static_cast<FigCompound *>(ctx.drawing.objects.first());

  GeomSnapshot snap;
  snap.saveObject(compound);
  ASSERT_TRUE(scale_object(&ctx, compound, 0.33f, 0.33f, 0, 0));
  rotate_compound(&ctx, compound, 500, 500, 30);
  flip_compound(&ctx, compound, 100, 100, 2);
  // Undoing by the inverse would not come back: the text size and the
  // corner radius were rounded on the way.
  snap.restore();
  EXPECT_EQ(figtest::writeBytes(&ctx, "after.fig"), before);

  // Saving again after a restore and repeating gives the same result: a
  // snapshot holds values, not a diff.
  for (int i = 0; i < 100; ++i) {
    ASSERT_TRUE(scale_object(&ctx, compound, 3.0f, 0.5f, 7, 9));
    snap.restore();
  }
  EXPECT_EQ(figtest::writeBytes(&ctx, "cycled.fig"), before);
}

TEST(GeomSnapshot, FirstSaveWinsAndPointsOfOtherObjectsComeBack) {
  CFigContext ctx;
  std::unique_ptr<FigLine> line(makeLine(1, T_POLYLINE, {{0, 0}, {100, 0}, {100, 100}}));
  FigPoint *second = line->points->next;
  GeomSnapshot snap;
  snap.savePoint(second);
  relocate_linepoint(nullptr, line.get(), 10, 20, second);
  snap.savePoint(second); // already saved: the earlier position stays
  snap.saveObject(line.get());
  relocate_linepoint(nullptr, line.get(), 5, 5, line->points);
  snap.restore();
  EXPECT_EQ(pointsOf(line.get()), (QList<QPoint>{{0, 0}, {100, 0}, {100, 100}}))
      << "the point was saved before the object: its earlier place wins";
  snap.clear();
  EXPECT_TRUE(snap.isEmpty());
}

} // namespace

} // namespace TRAZEL_UNITY_ID
