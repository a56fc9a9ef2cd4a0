// The tangent and normal modes driven without a window: a press on a curve
// adds a three-point line centred on the point hit, one undo step each, as
// long as the document's unit and cur_tangnormlen say.
#include "GestureDriver.h"
#include "model/editorState.h"
#include "model/u_msg.h"
#include "model/w_layers.h"

#include <gtest/gtest.h>

namespace TRAZEL_UNITY_ID {

namespace {

using testsupport::GestureDriver;
using Kind = GestureDriver::Kind;

class GestureTangentTest : public ::testing::Test {
protected:
  // These three objects are the baseline for the counts below: 3 when nothing is drawn, 4 after
  // one line. They go in through list_add and leave no undo step.
  void SetUp() override {
    // A horizontal segment drawn left to right through (1000, 1000), a
    // circle of radius 1000 around (5000, 5000) and a text at (3000, 3000).
    add(testsupport::makeLine(id(), T_POLYLINE, {{200, 1000}, {1800, 1000}}));
    add(testsupport::makeEllipse(id(), 5000, 5000, 1000, 1000));
    add(testsupport::makeText(id(), QStringLiteral("t"), 3000, 3000));
    // Counts the requests to show the attribute page, so that a test can check that drawing a line
    // makes none.
    modehooks::hooks().showAttributesBar = [this](CFigContext *, FigObject *) { ++pagesShown; };
  }

  template <class T> T *add(T *object) {
    object->depth = 50;
    list_add(&driver.ctx(), driver.ctx().getWorkingRoot(), object);
    return object;
  }
  long id() { return driver.ctx().getNextId(); }
  void click(int x, int y) { driver.feed({{Kind::Press, x, y}, {Kind::Release, x, y}}); }
  int steps() { return int(driver.ctx().undoQueue.undoList.size()); }

  GestureDriver driver;
  int pagesShown = 0;
};

TEST_F(GestureTangentTest, ALineCentredOnTheHitAlongOrAcrossTheCurve) {
  const struct {
    const char *name;
    int command;
    bool metric;
    // Whole length in the document's unit, with half of it on each side of the hit. An inch is
    // 1200 FIG units, so 1.0 imperial gives 1000 - 600 and 1000 + 600. A centimetre is 1200 / 2.54
    // = 472.4 units, so 1.0 metric gives 236 on each side.
    float length;
    QList<QPoint> points;
    const char *message;
  } rows[] = {
      {"tangent, metric",
       cmd::Tangent,
       true,
       1.0f,
       {{764, 1000}, {1000, 1000}, {1236, 1000}},
       "added tangent"},
      {"normal, metric",
       cmd::Normal,
       true,
       1.0f,
       {{1000, 764}, {1000, 1000}, {1000, 1236}},
       "added normal"},
      {"tangent, imperial",
       cmd::Tangent,
       false,
       1.0f,
       {{400, 1000}, {1000, 1000}, {1600, 1000}},
       "added tangent"},
      {"normal, imperial",
       cmd::Normal,
       false,
       1.0f,
       {{1000, 400}, {1000, 1000}, {1000, 1600}},
       "added normal"},
      {"tangent, imperial, half an inch",
       cmd::Tangent,
       false,
       0.5f,
       {{700, 1000}, {1000, 1000}, {1300, 1000}},
       "added tangent"},
  };
  for (const auto &row : rows) {
    SCOPED_TRACE(row.name);
    driver.selectCommand(row.command);
    EXPECT_EQ(tangent, row.command == cmd::Tangent);
    // Unit and length are set after the command was chosen, so the rows pass only if the mode
    // reads them at the click.
    driver.ctx().metric = row.metric;
    cur_tangnormlen = row.length;
    const int stepsBefore = steps();
    const qsizetype objectsBefore = driver.objects().size();
    click(1000, 1000);
    // Must stop the test on failure: with no line added, last() would be the text from SetUp, and
    // the cast below would be wrong.
    ASSERT_EQ(driver.objects().size(), objectsBefore + 1);
    EXPECT_EQ(steps(), stepsBefore + 1);
    auto *line = static_cast<FigLine *>(driver.objects().last());
    ASSERT_EQ(line->objectType, O_POLYLINE);
    EXPECT_EQ(line->subType, T_POLYLINE);
    EXPECT_EQ(testsupport::pointsOf(line), row.points);
    EXPECT_EQ(message_line, QString::fromLatin1(row.message));
    // The new line is left as the selected object, so tagged, marked and curObject have to agree.
    EXPECT_TRUE(line->tagged);
    EXPECT_EQ(line->marked, 2);
    EXPECT_EQ(driver.ctx().curObject, line);
    // Undo takes the line away again; the next row draws on the same segment.
    driver.ctx().undoQueue.undo();
    EXPECT_EQ(driver.objects().size(), objectsBefore);
  }
  EXPECT_EQ(pagesShown, 0) << "the attribute page stays as it is";
}

TEST_F(GestureTangentTest, TheLineTakesTheCurrentLineSettingsAndAutomaticArrows) {
  driver.selectCommand(cmd::Tangent);
  cur_linewidth = 2;
  cur_linestyle = 1;
  cur_capstyle = 1;
  cur_joinstyle = 2;
  cur_depth = 40;
  driver.ctx().penColor = 4;
  autoforwardarrow_mode = true;
  autobackwardarrow_mode = true;
  cur_farrowtype = 2;
  cur_barrowtype = 5;
  // The tangent of the circle at its rightmost point is vertical.
  click(6000, 5000);
  ASSERT_EQ(driver.objects().size(), 4);
  auto *line = static_cast<FigLine *>(driver.objects().last());
  const QList<QPoint> points = testsupport::pointsOf(line);
  ASSERT_EQ(points.size(), 3);
  EXPECT_EQ(points[1], QPoint(6000, 5000));
  EXPECT_EQ(points[0].x(), 6000);
  EXPECT_EQ(points[2].x(), 6000);
  // 472 is twice 236, the same length as the metric rows with 1.0 above; this test sets neither
  // unit nor length. The absolute value is taken because either direction along the circle is
  // accepted.
  EXPECT_EQ(std::abs(points[2].y() - points[0].y()), 472);
  EXPECT_EQ(line->thickness, 2);
  EXPECT_EQ(line->lineStyle, 1);
  EXPECT_EQ(line->capStyle, 1);
  EXPECT_EQ(line->joinStyle, 2);
  EXPECT_EQ(line->radius, 0);
  EXPECT_EQ(line->depth, 40);
  EXPECT_EQ(line->penColor, 4);
  ASSERT_NE(line->forwardArrow, nullptr);
  ASSERT_NE(line->backwardArrow, nullptr);
  // Type and style both come from the one current arrow number: 2 gives type 1 and style 1, 5
  // gives type 3 and style 0. An even number thus goes with style 1, an odd one with style 0.
  EXPECT_EQ(line->forwardArrow->type, 1);
  EXPECT_EQ(line->forwardArrow->style, 1);
  EXPECT_EQ(line->backwardArrow->type, 3);
  EXPECT_EQ(line->backwardArrow->style, 0);
  // Sized from the arrow thickness, not the line width.
  EXPECT_FLOAT_EQ(line->forwardArrow->width, 60.0f);
  const QString text = driver.figText();
  // The saved points are 5000 - 236 = 4764 and 5000 + 236 = 5236 around the hit, in either order.
  EXPECT_TRUE(text.contains(QStringLiteral("\t 6000 4764 6000 5000 6000 5236\n")) ||
              text.contains(QStringLiteral("\t 6000 5236 6000 5000 6000 4764\n")))
      << text.toStdString();
}

TEST_F(GestureTangentTest, NothingWithoutADirectionToFollow) {
  const struct {
    const char *name;
    QPoint press;
    const char *message; // the status line afterwards
  } rows[] = {
      {"a text", {3000, 3000}, "kept"},
      {"empty canvas", {8000, 8000}, "kept"},
      {"the centre of a circle", {5000, 5000}, "singularity, can't draw tangent/normal"},
  };
  for (int command : {int(cmd::Tangent), int(cmd::Normal)}) {
    driver.selectCommand(command);
    for (const auto &row : rows) {
      SCOPED_TRACE(row.name);
      // Written before each click, because the circle's centre leaves a message of its own.
      // Finding "kept" afterwards shows that the click did not touch the status line.
      put_msg("%s", "kept");
      click(row.press.x(), row.press.y());
      // Only the objects from SetUp remain, so a refused click must neither add a line nor record
      // a step, even when it reports a message.
      EXPECT_EQ(driver.objects().size(), 3);
      EXPECT_EQ(steps(), 0);
      EXPECT_FALSE(driver.ctx().modified);
      EXPECT_EQ(message_line, QString::fromLatin1(row.message));
    }
  }
}

} // namespace

} // namespace TRAZEL_UNITY_ID
