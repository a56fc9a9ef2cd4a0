// The document window's pointer searches: the cross cursor over an object
// where the tool asks for it, and snapping to object points during drawing,
// with the searches every document window installs.
#include "Builders.h"
#include "ChildFrameFixture.h"
#include "model/gfx_math.h"
#include "render/grid.h"

namespace TRAZEL_UNITY_ID {

using namespace testsupport;

namespace {

QList<QPoint> presses;

void recordPress(CFigContext *, int x, int y) {
  presses.append(QPoint(x, y));
}

class SearchWindowTest : public ChildFrameTest {
protected:
  void SetUp() override {
    ChildFrameTest::SetUp();
    presses.clear();
    ctx->shiftX = 0;
    ctx->shiftY = 0;
    ctx->zoom = 1.0f;
  }
  // The FIG position a viewport pixel shows, as the window converts it.
  QPoint fig(int px, int py) const {
    const float fx = 1200.0f / ctx->pixPerInchX / ctx->zoom;
    const float fy = 1200.0f / ctx->pixPerInchY / ctx->zoom;
    return QPoint(round2(fx * float(px + ctx->shiftX)), round2(fy * float(py + ctx->shiftY)));
  }
  Qt::CursorShape cursorAt(int px, int py) {
    move(px, py);
    return frame->viewport()->cursor().shape();
  }
  template <class T> T *add(T *obj) {
    ctx->drawing.objects.append(obj);
    return obj;
  }
};

} // namespace

TEST_F(SearchWindowTest, CrossCursorOverAnObjectWhereTheToolAsksForIt) {
  const QPoint a = fig(100, 100), b = fig(200, 200);
  FigLine *box = add(makeBox(1, a.x(), a.y(), b.x(), b.y()));
  FigText *text =
      add(makeText(2, QStringLiteral("a long line of text"), fig(100, 250).x(), fig(100, 250).y()));
  text->fontSize = 12;
  cur_command = cmd::Delete;
  EXPECT_EQ(cursorAt(100, 150), Qt::CrossCursor); // the box's left edge
  EXPECT_EQ(cursorAt(150, 150), Qt::ArrowCursor); // inside, off the outline
  EXPECT_EQ(cursorAt(101, 151), Qt::CrossCursor); // a pixel away
  EXPECT_EQ(cursorAt(104, 150), Qt::ArrowCursor); // four pixels away
  EXPECT_EQ(cursorAt(100, 250), Qt::CrossCursor); // the text's anchor
  EXPECT_EQ(cursorAt(160, 245), Qt::ArrowCursor); // the middle of the text
  // Hidden depths give no cross.
  box->depth = 40;
  ctx->activeLayers[40] = false;
  EXPECT_EQ(cursorAt(100, 160), Qt::ArrowCursor);
  ctx->activeLayers[40] = true;
  EXPECT_EQ(cursorAt(100, 170), Qt::CrossCursor);
  // A drawing tool keeps the arrow, and so does a gesture in progress.
  cur_command = cmd::Polyline;
  EXPECT_EQ(cursorAt(100, 180), Qt::ArrowCursor);
  cur_command = cmd::Delete;
  action_on = 1;
  EXPECT_EQ(cursorAt(100, 190), Qt::ArrowCursor);
  action_on = 0;
}

TEST_F(SearchWindowTest, CrossCursorAtTheLargestZoom) {
  ctx->zoom = 99.99f;
  const QPoint centre = fig(150, 150);
  add(makeEllipse(1, centre.x(), centre.y(), 40, 30));
  cur_command = cmd::Delete;
  // The centre is a hit; at this zoom the tolerance is one FIG unit.
  EXPECT_EQ(cursorAt(150, 150), Qt::CrossCursor);
  EXPECT_EQ(cursorAt(150, 120), Qt::ArrowCursor);
}

TEST_F(SearchWindowTest, SnapsOnlyToPointsOnDrawnLines) {
  const QPoint p1 = fig(100, 100), p2 = fig(200, 100);
  const QPoint s1 = fig(100, 200), s2 = fig(150, 300), s3 = fig(200, 200);
  FigLine *line = add(makeLine(1, T_POLYLINE, {p1, fig(120, 60)}));
  const QPoint centre = fig(260, 100);
  FigEllipse *e = add(makeEllipse(2, centre.x(), centre.y(), centre.x() - p2.x(), 400));
  e->end = FigPoint(p2.x(), p2.y());
  add(makeSpline(3, T_OPEN_APPROX, {s1, s2, s3}));
  canvas_leftbut_proc = recordPress;
  gridPreferences.snapFlags = SNAP_TO_VERTEX;
  cur_command = cmd::Polyline;
  struct Case {
    int px, py;
    QPoint expected;
  } cases[] = {
      {102, 101, p1},            // polyline point, two pixels away
      {202, 101, fig(202, 101)}, // ellipse end point: no target
      {151, 301, fig(151, 301)}, // approximating spline's middle point: off the curve
      {201, 201, s3},            // its end point
      {107, 100, fig(107, 100)}, // beyond five pixels
  };
  for (const Case &c : cases) {
    presses.clear();
    press(c.px, c.py);
    release(c.px, c.py);
    ASSERT_EQ(presses.size(), 1);
    EXPECT_EQ(presses[0], c.expected) << c.px << "," << c.py;
  }
  // The object being drawn or edited is no target of its own.
  ctx->curObject = line;
  presses.clear();
  press(102, 101);
  ASSERT_EQ(presses.size(), 1);
  EXPECT_EQ(presses[0], fig(102, 101));
  ctx->curObject = nullptr;
}

} // namespace TRAZEL_UNITY_ID
