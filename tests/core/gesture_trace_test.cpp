// Polylines, polygons and splines traced without a window: left presses fix
// points, the right press finishes the object as one undo step, and a tool
// change or a Close in the middle of a trace abandons it without a trace.
#include "GestureDriver.h"

#include "model/editorState.h"
#include "model/w_layers.h"
#include "modes/d_line.h"
#include "modes/d_spline.h"
#include "modes/mode.h"

#include <QImage>
#include <gtest/gtest.h>

namespace TRAZEL_UNITY_ID {

namespace {

using testsupport::GestureDriver;
using testsupport::pointsOf;
using Kind = GestureDriver::Kind;
using Rows = std::vector<GestureDriver::Row>;

// A left press at each point, with a move to it first, as the window sends.
Rows pressesAt(std::initializer_list<QPoint> points) {
  Rows rows;
  for (const QPoint &p : points) {
    rows.push_back({Kind::Move, p.x(), p.y()});
    rows.push_back({Kind::Press, p.x(), p.y()});
    rows.push_back({Kind::Release, p.x(), p.y()});
  }
  return rows;
}

Rows then(Rows rows, const Rows &more) {
  rows.insert(rows.end(), more.begin(), more.end());
  return rows;
}

Rows rightPressAt(QPoint p) {
  return {{Kind::Move, p.x(), p.y()}, {Kind::Press, p.x(), p.y(), Qt::RightButton}};
}

QList<double> factorsOf(const FigSpline *spline) {
  QList<double> values;
  for (FigShapeFactor *f = spline->shapeFactors; f; f = f->next)
    values.append(f->value);
  return values;
}

// The points as the FIG writer puts them on the object's point line.
QString pointLine(const QList<QPoint> &points) {
  QString line = QStringLiteral("\t");
  for (const QPoint &p : points)
    line += QStringLiteral(" %1 %2").arg(p.x()).arg(p.y());
  return line + QLatin1Char('\n');
}

class GestureTraceTest : public ::testing::Test {
protected:
  CFigContext &ctx() { return driver.ctx(); }
  int steps() { return int(ctx().undoQueue.undoList.size()); }

  // An empty drawing with no history, for the next row of a table.
  void startAfresh() {
    ctx().undoQueue.clearUndoList();
    ctx().undoQueue.clearRedoList();
    while (!driver.objects().isEmpty()) {
      FigObject *obj = driver.objects().last();
      list_delete(&ctx(), &driver.objects(), obj);
      delete obj;
    }
    ctx().curObject = nullptr;
    driver.redraw();
  }

  // The one object drawn, or null.
  FigObject *only() { return driver.objects().size() == 1 ? driver.objects().first() : nullptr; }

  // Undo removes the object the gesture added, redo brings the same one
  // back, and the file written then holds its point line.
  void expectUndoRedoAndFile(FigObject *object, const QList<QPoint> &points) {
    ASSERT_EQ(steps(), 1);
    driver.redraw(); // undo and redo repaint through the painter
    ctx().undoQueue.undo();
    EXPECT_TRUE(driver.objects().isEmpty());
    ctx().undoQueue.redo();
    ASSERT_EQ(driver.objects().size(), 1);
    EXPECT_EQ(driver.objects().first(), object);
    const QString text = driver.figText();
    EXPECT_TRUE(text.contains(pointLine(points))) << text.toStdString();
  }

  GestureDriver driver;
};

TEST_F(GestureTraceTest, PolylineOfThreePressesAndARightPressOnTheLast) {
  cur_depth = 30;
  cur_capstyle = 1;
  cur_joinstyle = 2;
  driver.selectCommand(cmd::Polyline);
  driver.feed(pressesAt({{300, 300}, {1500, 300}, {1500, 1200}}));
  EXPECT_EQ(action_on, 1);
  EXPECT_EQ(num_point, 3);
  EXPECT_EQ(steps(), 0) << "nothing recorded while tracing";
  driver.feed(rightPressAt({1500, 1200}));

  auto *line = dynamic_cast<FigLine *>(only());
  ASSERT_NE(line, nullptr);
  const QList<QPoint> points{{300, 300}, {1500, 300}, {1500, 1200}};
  EXPECT_EQ(line->subType, T_POLYLINE);
  EXPECT_EQ(pointsOf(line), points);
  EXPECT_EQ(line->depth, 30);
  EXPECT_EQ(line->capStyle, 1);
  EXPECT_EQ(line->joinStyle, 2);
  EXPECT_EQ(line->radius, 0);
  EXPECT_EQ(line->forwardArrow, nullptr);
  EXPECT_TRUE(line->tagged);
  EXPECT_EQ(line->marked, 2);
  EXPECT_EQ(ctx().curObject, line);
  EXPECT_TRUE(ctx().modified);
  EXPECT_EQ(ctx().tracePoints, nullptr) << "the polyline took the chain";
  // Ready for the next polyline.
  EXPECT_EQ(action_on, 0);
  EXPECT_EQ(canvas_leftbut_proc, init_line_drawing);
  EXPECT_EQ(canvas_middlebut_proc, create_lineobject);
  EXPECT_EQ(canvas_cancel_proc, nullptr);

  // Neither the rubber line nor the fixed segments stay beside the object:
  // the canvas equals a full repaint of the drawing.
  const QImage committed = driver.image().copy();
  driver.redraw();
  EXPECT_TRUE(committed == driver.image());

  expectUndoRedoAndFile(line, points);
}

// The automatic arrows go to an open object of more than one point only.
TEST_F(GestureTraceTest, AutomaticArrowsOnlyOnTracedOpenObjects) {
  const struct {
    const char *what;
    int command;
    Rows rows;
    QList<QPoint> points;
    bool arrows;
  } cases[] = {
      {"polyline A, right press B",
       cmd::Polyline,
       then(pressesAt({{300, 300}}), rightPressAt({1500, 600})),
       {{300, 300}, {1500, 600}},
       true},
      {"a dot by a right press alone",
       cmd::Polyline,
       rightPressAt({600, 600}),
       {{600, 600}},
       false},
      {"polyline A, right press on A",
       cmd::Polyline,
       then(pressesAt({{600, 600}}), rightPressAt({600, 600})),
       {{600, 600}},
       false},
      {"polygon A, B, right press C",
       cmd::Polygon,
       then(pressesAt({{300, 300}, {1500, 300}}), rightPressAt({900, 1200})),
       {{300, 300}, {1500, 300}, {900, 1200}, {300, 300}},
       false},
      {"open spline A, right press B",
       cmd::InterpSpline,
       then(pressesAt({{300, 300}}), rightPressAt({1500, 600})),
       {{300, 300}, {1500, 600}},
       true},
      {"closed spline A, B, right press C",
       cmd::ClosedApproxSpline,
       then(pressesAt({{300, 300}, {1500, 300}}), rightPressAt({900, 1200})),
       {{300, 300}, {1500, 300}, {900, 1200}},
       false},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.what);
    autoforwardarrow_mode = autobackwardarrow_mode = true;
    cur_farrowtype = 3;
    cur_barrowtype = 6;
    startAfresh();
    driver.selectCommand(c.command);
    driver.feed(c.rows);
    ASSERT_FALSE(driver.objects().isEmpty());
    FigObject *made = driver.objects().last();
    auto *path = dynamic_cast<FigPath *>(made);
    ASSERT_NE(path, nullptr);
    EXPECT_EQ(pointsOf(path), c.points);
    EXPECT_EQ(made->forwardArrow != nullptr, c.arrows);
    EXPECT_EQ(made->backwardArrow != nullptr, c.arrows);
    if (c.arrows) {
      EXPECT_EQ(made->forwardArrow->type, 2);
      EXPECT_EQ(made->forwardArrow->style, 0);
      EXPECT_EQ(made->backwardArrow->type, 3);
      EXPECT_EQ(made->backwardArrow->style, 1);
    }
  }
}

TEST_F(GestureTraceTest, PolygonsCloseOnTheirFirstPoint) {
  const struct {
    const char *what;
    Rows rows;
    QList<QPoint> points;
  } cases[] = {
      {"A, B, right press C",
       then(pressesAt({{300, 300}, {1500, 300}}), rightPressAt({900, 1200})),
       {{300, 300}, {1500, 300}, {900, 1200}, {300, 300}}},
      {"A, B, right press on B",
       then(pressesAt({{300, 300}, {1500, 300}}), rightPressAt({1500, 300})),
       {{300, 300}, {1500, 300}, {300, 300}}},
      // With one point the right press has nothing to finish: the trace goes on.
      {"A, right press, B, right press C",
       then(then(pressesAt({{300, 300}}), rightPressAt({600, 900})),
            then(pressesAt({{1500, 300}}), rightPressAt({900, 1200}))),
       {{300, 300}, {1500, 300}, {900, 1200}, {300, 300}}},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.what);
    startAfresh();
    driver.selectCommand(cmd::Polygon);
    driver.feed(c.rows);
    auto *polygon = dynamic_cast<FigLine *>(only());
    ASSERT_NE(polygon, nullptr);
    EXPECT_EQ(polygon->subType, T_POLYGON);
    EXPECT_EQ(pointsOf(polygon), c.points);
    EXPECT_EQ(action_on, 0);
    expectUndoRedoAndFile(polygon, c.points);
  }
}

// A right press that a drawing mode has no handler for yet (a closed shape
// with one point, a box not begun) lets the selection go and nothing else:
// a trace in progress keeps its point and its band.
TEST_F(GestureTraceTest, ARightPressWithNothingToFinishOnlyDeselects) {
  const struct {
    const char *what;
    int command;
    Rows rows;
    int pointsFixed;
  } cases[] = {
      {"polygon with its first point", cmd::Polygon, pressesAt({{300, 300}}), 1},
      {"closed approximating spline with its first point", cmd::ClosedApproxSpline,
       pressesAt({{300, 300}}), 1},
      {"closed interpolating spline with its first point", cmd::ClosedInterpSpline,
       pressesAt({{300, 300}}), 1},
      {"box not begun", cmd::Box, {}, 0},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.what);
    startAfresh();
    FigLine *selected = testsupport::makeLine(ctx().getNextId(), T_POLYLINE,
                                              {{2400, 2400}, {4800, 2400}, {4800, 4200}});
    selected->depth = 50;
    list_add(&ctx(), &driver.objects(), selected);
    selected->tagged = true;
    ctx().curObject = selected;
    driver.redraw();
    driver.selectCommand(c.command);
    driver.feed(then(c.rows, rightPressAt({900, 1200})));
    EXPECT_FALSE(selected->tagged);
    EXPECT_EQ(ctx().curObject, nullptr);
    EXPECT_EQ(driver.objects().size(), 1) << "nothing made";
    EXPECT_EQ(action_on, c.pointsFixed > 0 ? 1 : 0);
    EXPECT_EQ(num_point, c.pointsFixed);
    EXPECT_EQ(steps(), 0);
    // The markers went, the band stays: the canvas is a full repaint.
    const QImage after = driver.image().copy();
    driver.redraw();
    EXPECT_TRUE(after == driver.image());
    driver.cancelGesture();
  }
}

// The constraint in force at the first press puts every stored point on an
// allowed direction; the coordinates panel still follows the raw press.
TEST_F(GestureTraceTest, ManhattanPutsTheStoredPointsOnTheConstraint) {
  manhattan_mode = 1;
  driver.selectCommand(cmd::Polyline);
  driver.feed(pressesAt({{300, 300}, {1500, 450}, {1650, 1500}}));
  EXPECT_EQ(last_edited_point.x, 1650);
  EXPECT_EQ(last_edited_point.y, 1500);
  driver.feed(rightPressAt({1500, 1500}));
  auto *line = dynamic_cast<FigLine *>(only());
  ASSERT_NE(line, nullptr);
  EXPECT_EQ(pointsOf(line), (QList<QPoint>{{300, 300}, {1500, 300}, {1500, 1500}}));
}

TEST_F(GestureTraceTest, SplinesTakeTheirSubTypeAndShapeFactors) {
  const struct {
    const char *what;
    int command;
    Rows rows;
    int subType;
    QList<QPoint> points;
    QList<double> factors;
  } cases[] = {
      {"open approximating, four points",
       cmd::ApproxSpline,
       then(pressesAt({{300, 300}, {900, 1200}, {1500, 300}}), rightPressAt({2100, 1200})),
       T_OPEN_APPROX,
       {{300, 300}, {900, 1200}, {1500, 300}, {2100, 1200}},
       {0, 1, 1, 0}},
      {"closed interpolating, four points",
       cmd::ClosedInterpSpline,
       then(pressesAt({{300, 300}, {900, 1200}, {1500, 300}}), rightPressAt({2100, 1200})),
       T_CLOSED_INTERP,
       {{300, 300}, {900, 1200}, {1500, 300}, {2100, 1200}},
       {-1, -1, -1, -1}},
      {"open interpolating, A and right press on A",
       cmd::InterpSpline,
       then(pressesAt({{600, 600}}), rightPressAt({600, 600})),
       T_OPEN_INTERP,
       {{600, 600}, {600, 600}},
       {0, 0}},
      {"closed approximating, A, B, right press on B",
       cmd::ClosedApproxSpline,
       then(pressesAt({{300, 300}, {1500, 900}}), rightPressAt({1500, 900})),
       T_CLOSED_APPROX,
       {{300, 300}, {1500, 900}, {1500, 900}},
       {1, 1, 1}},
      {"closed interpolating, A, right press, B, right press C",
       cmd::ClosedInterpSpline,
       then(then(pressesAt({{300, 300}}), rightPressAt({900, 900})),
            then(pressesAt({{1500, 300}}), rightPressAt({900, 1200}))),
       T_CLOSED_INTERP,
       {{300, 300}, {1500, 300}, {900, 1200}},
       {-1, -1, -1}},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.what);
    startAfresh();
    driver.selectCommand(c.command);
    driver.feed(c.rows);
    auto *spline = dynamic_cast<FigSpline *>(only());
    ASSERT_NE(spline, nullptr);
    EXPECT_EQ(spline->subType, c.subType);
    EXPECT_EQ(pointsOf(spline), c.points);
    EXPECT_EQ(factorsOf(spline), c.factors);
    EXPECT_TRUE(spline->tagged);
    EXPECT_EQ(ctx().curObject, spline);
    EXPECT_EQ(canvas_leftbut_proc, init_spline_drawing);
    // No control segment stays beside the curve.
    const QImage committed = driver.image().copy();
    driver.redraw();
    EXPECT_TRUE(committed == driver.image());
    expectUndoRedoAndFile(spline, c.points);
  }
}

// A trace abandoned by a tool change or by Save leaves nothing: no object,
// no step, the modified mark as it was, and the back buffer exactly as before
// the first press, over a coloured object too.
TEST_F(GestureTraceTest, AnAbandonedTraceLeavesNoTrace) {
  FigLine *under = testsupport::makeBox(ctx().getNextId(), 600, 450, 2400, 1500);
  under->thickness = 3;
  under->penColor = 4;
  under->fillColor = 2;
  under->areaFill = 20;
  list_add(&ctx(), ctx().getWorkingRoot(), under);
  const Rows onePoint = then(pressesAt({{300, 300}}), {{Kind::Move, 1800, 1200}});
  const Rows threePoints =
      then(pressesAt({{300, 300}, {1800, 900}, {900, 2100}}), {{Kind::Move, 2700, 600}});
  const struct {
    const char *what;
    int command;
    const Rows &rows;
  } cases[] = {
      {"polyline, one point", cmd::Polyline, onePoint},
      {"polyline, three points", cmd::Polyline, threePoints},
      {"polygon, one point", cmd::Polygon, onePoint},
      {"polygon, three points", cmd::Polygon, threePoints},
      {"open approximating spline", cmd::ApproxSpline, threePoints},
      {"closed approximating spline, one point", cmd::ClosedApproxSpline, onePoint},
      {"open interpolating spline", cmd::InterpSpline, threePoints},
      {"closed interpolating spline", cmd::ClosedInterpSpline, threePoints},
  };
  for (bool modified : {false, true}) {
    for (bool byToolChange : {true, false}) {
      for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.what) + (byToolChange ? ", tool change" : ", Close") +
                     (modified ? ", modified" : ", unmodified"));
        driver.selectCommand(c.command);
        driver.redraw();
        const QImage before = driver.image().copy();
        ctx().modified = modified;
        driver.feed(c.rows);
        ASSERT_EQ(action_on, 1);
        ASSERT_TRUE(driver.image() != before) << "the trace is on the canvas";
        if (byToolChange)
          driver.selectCommand(cmd::Box);
        else
          driver.cancelGesture(2700, 600);
        EXPECT_EQ(action_on, 0);
        EXPECT_EQ(driver.objects().size(), 1);
        EXPECT_EQ(steps(), 0);
        EXPECT_EQ(ctx().modified, modified);
        EXPECT_EQ(ctx().tracePoints, nullptr);
        EXPECT_EQ(canvas_cancel_proc, nullptr);
        EXPECT_TRUE(driver.image() == before) << "band or fixed segments left on the canvas";
      }
    }
  }
  // After a Close the mode is ready for a new trace that starts afresh.
  driver.selectCommand(cmd::Polyline);
  driver.feed(pressesAt({{300, 300}}));
  driver.cancelGesture();
  EXPECT_EQ(canvas_leftbut_proc, init_line_drawing);
  driver.feed(then(pressesAt({{3000, 3000}}), rightPressAt({3600, 3000})));
  ASSERT_EQ(driver.objects().size(), 2);
  EXPECT_EQ(pointsOf(static_cast<FigLine *>(driver.objects().last())),
            (QList<QPoint>{{3000, 3000}, {3600, 3000}}));
}

// A redraw in the middle of a trace shows the segments fixed so far, and the
// moves and the cancel after it still restore the canvas exactly.
TEST_F(GestureTraceTest, ARedrawDuringATraceKeepsItWhole) {
  driver.selectCommand(cmd::Polygon);
  driver.redraw();
  const QImage before = driver.image().copy();
  driver.feed(then(pressesAt({{300, 300}, {1800, 900}, {900, 2100}}), {{Kind::Move, 2700, 600}}));
  const QImage traced = driver.image().copy();
  driver.redraw();
  EXPECT_TRUE(driver.image() == traced) << "the redraw lost part of the trace";
  driver.feed({{Kind::Move, 2400, 2400}, {Kind::Move, 2700, 600}});
  driver.cancelGesture();
  EXPECT_TRUE(driver.image() == before);
}

TEST_F(GestureTraceTest, OnlyTheCancelHandlersCountAsCancelling) {
  EXPECT_TRUE(isCancelCreateObjFunction(cancel_line_drawing));
  EXPECT_TRUE(isCancelCreateObjFunction(cancel_spline_drawing));
  EXPECT_FALSE(isCancelCreateObjFunction(create_lineobject));
  EXPECT_FALSE(isCancelCreateObjFunction(create_splineobject));
}

} // namespace

} // namespace TRAZEL_UNITY_ID
