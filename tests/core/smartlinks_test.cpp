// Making smart links: the target under a dropped end, the record made for
// it, linking a whole drawing, and the undo step that does so, whose undo
// and redo give back the exact files.

#include "Builders.h"
#include "TestEnvironment.h"
#include "fig_test_util.h"

#include "edit/linkActions.h"
#include "edit/smartLinks.h"
#include "model/ObjectFunctions.h"
#include "model/u_links.h"

#include <QPoint>
#include <gtest/gtest.h>
#include <random>

namespace TRAZEL_UNITY_ID {

using namespace testsupport;

namespace {

QPoint pos(const FigPoint *p) {
  return QPoint(p->x, p->y);
}

// Box 1 (1200,1200)-(3600,2400), polygon 2 with its second vertex at
// (6000,1200), ellipse 3 about (2400,6000), closed spline 4 through
// (6000,4800), and an open polyline 5 crossing the box's top side.
struct Targets {
  Canvas canvas;
  CFigContext *ctx = &canvas.ctx;
  FigLine *box = makeBox(1, 1200, 1200, 3600, 2400);
  FigLine *polygon =
      makeLine(2, T_POLYGON, {{4800, 1200}, {6000, 1200}, {6000, 2400}, {4800, 1200}});
  FigEllipse *ellipse = makeEllipse(3, 2400, 6000, 600, 400);
  FigSpline *spline =
      makeSpline(4, T_CLOSED_INTERP, {{4800, 4800}, {6000, 4800}, {6000, 6000}, {4800, 6000}},
                 {-1, -1, -1, -1});
  FigLine *crossing = makeLine(5, T_POLYLINE, {{3000, 600}, {3000, 1800}});

  Targets() {
    ctx->drawing.objects << crossing << box << polygon << ellipse << spline;
    ctx->workingRoot = &ctx->drawing.objects;
  }
  ~Targets() { deleteObjectList(&ctx->drawing.objects); }
  QList<FigObject *> *list() { return &ctx->drawing.objects; }
};

TEST(MakeConnection, TargetsAndSegments) {
  struct Case {
    const char *name;
    QPoint drop;
    long target; // -1: no link
    int left, right;
    QPoint landed;
  };
  const Case cases[] = {
      {"box, third side", {2400, 2420}, 1, 2, 3, {2400, 2400}},
      {"box, closing side", {1180, 1800}, 1, 3, 0, {1200, 1800}},
      {"box, first side", {2000, 1190}, 1, 0, 1, {2000, 1200}},
      {"polygon, near its second vertex", {6010, 1190}, 2, 0, 1, {6000, 1200}},
      {"polygon, on its first vertex", {4800, 1200}, 2, 0, 1, {4800, 1200}},
      {"polygon, closing side", {5400, 1790}, 2, 2, 0, {5395, 1795}},
      {"ellipse, outline", {3010, 6000}, 3, -1, -1, {3000, 6000}},
      {"ellipse, centre", {2410, 5990}, 3, -1, -1, {2400, 6000}},
      {"closed spline, control point", {6010, 4790}, 4, -1, -1, {6000, 4800}},
      {"the open polyline over the box hides it", {3000, 1210}, -1, 0, 0, {3000, 1210}},
      {"nothing there", {9000, 9000}, -1, 0, 0, {9000, 9000}},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    Targets t;
    FigLine *source = makeLine(9, T_POLYLINE, {c.drop, {9600, 9600}});
    t.list()->append(source);
    int cx = c.drop.x(), cy = c.drop.y();
    const bool connects = checkForConnection(t.ctx, &cx, &cy, source);
    EXPECT_EQ(connects, c.target != -1);
    EXPECT_EQ(QPoint(cx, cy), c.landed);
    FigLink *link = makeConnection(t.ctx, t.list(), source->points, source);
    EXPECT_EQ(pos(source->points), c.landed);
    if (c.target == -1) {
      EXPECT_EQ(link, nullptr);
      continue;
    }
    ASSERT_NE(link, nullptr);
    std::unique_ptr<FigLink> owned(link);
    EXPECT_EQ(link->targetObjId, c.target);
    EXPECT_EQ(link->srcPoint, source->points);
    EXPECT_FALSE(link->anchored);
    EXPECT_EQ(link->targetLeftPointIdx, c.left);
    EXPECT_EQ(link->targetRightPointIdx, c.right);
    if (c.left == -1) {
      EXPECT_EQ(link->targetLeftPoint, nullptr);
      EXPECT_EQ(link->targetRightPoint, nullptr);
    } else {
      auto *target = static_cast<FigLine *>(findObjectById(t.list(), c.target));
      EXPECT_EQ(link->targetLeftPoint, target->getPoint(c.left));
      EXPECT_EQ(link->targetRightPoint, target->getPoint(c.right));
    }
  }
}

TEST(MakeConnection, NeverToItselfNorToAClone) {
  Targets t;
  // A polygon end on its own outline, and a clone of the box (same id)
  // standing in for the box as a source cannot link to the box.
  FigLink *self = makeConnection(t.ctx, t.list(), t.polygon->points, t.polygon);
  EXPECT_EQ(self, nullptr);
  FigLine *clone = makeLine(1, T_POLYLINE, {{2000, 1210}, {2000, 600}});
  t.list()->append(clone);
  EXPECT_EQ(makeConnection(t.ctx, t.list(), clone->points, clone), nullptr);
  EXPECT_EQ(pos(clone->points), QPoint(2000, 1210));
}

TEST(MakeConnection, ToleranceIsAtLeastOneUnitAtAnyZoom) {
  struct Case {
    float ppi, zoom;
    int offset; // distance of the drop from the box's top side
    bool links;
  };
  // A distance below the tolerance hits a side; at 96 ppi above zoom 50 two
  // pixels round to 0 units, and only the floor of one unit keeps a point
  // right on the side pickable.
  const Case cases[] = {
      {80.0f, 1.0f, 29, true},   {80.0f, 1.0f, 31, false}, {96.0f, 99.99f, 0, true},
      {96.0f, 99.99f, 2, false}, {96.0f, 50.0f, 0, true},  {300.0f, 99.99f, 0, true},
      {80.0f, 0.1f, 290, true},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(testing::Message() << c.ppi << " ppi, zoom " << c.zoom << ", " << c.offset);
    Targets t;
    t.ctx->pixPerInchX = t.ctx->pixPerInchY = c.ppi;
    t.ctx->zoom = c.zoom;
    FigLine *source = makeLine(9, T_POLYLINE, {{2000, 1200 - c.offset}, {2000, 0}});
    t.list()->append(source);
    std::unique_ptr<FigLink> link(makeConnection(t.ctx, t.list(), source->points, source));
    EXPECT_EQ(link != nullptr, c.links);
    if (link) {
      EXPECT_EQ(pos(source->points), QPoint(2000, 1200));
    }
  }
  // An ellipse centre hit at distance 0 at the highest zoom.
  Targets t;
  t.ctx->pixPerInchX = t.ctx->pixPerInchY = 96.0f;
  t.ctx->zoom = 99.99f;
  FigLine *source = makeLine(9, T_POLYLINE, {{2400, 6000}, {0, 0}});
  t.list()->append(source);
  std::unique_ptr<FigLink> link(makeConnection(t.ctx, t.list(), source->points, source));
  ASSERT_NE(link, nullptr);
  EXPECT_EQ(link->targetObjId, 3);
}

TEST(CreateSmartLinks, EveryFreeEndOfEverySource) {
  Targets t;
  // Both ends of a line, one end of a spline inside a compound, an end that
  // already carries a link, an X-spline (no source) and a box (no source).
  FigLine *both = makeLine(10, T_POLYLINE, {{2400, 2420}, {5990, 1810}});
  FigSpline *inGroup = makeSpline(11, T_OPEN_APPROX, {{9000, 9000}, {9500, 9000}, {3010, 6000}});
  FigCompound *group = makeCompound(12, {inGroup});
  FigLine *linked = makeLine(13, T_POLYLINE, {{1180, 1800}, {9900, 9900}});
  FigLink *kept = linkTo(linked->points, t.polygon, t.polygon, 1, 2);
  FigSpline *xspline = makeSpline(14, T_OPEN_XSPLINE, {{1180, 2000}, {100, 100}, {100, 200}});
  *t.list() << both << group << linked << xspline;
  QList<FigLink *> made;
  createSmartLinks(t.ctx, t.list(), t.list(), &made);
  ASSERT_EQ(made.size(), 3);
  EXPECT_EQ(made[0], both->points->link);
  EXPECT_EQ(made[0]->targetObjId, 1);
  EXPECT_EQ(made[1], both->getPoint(1)->link);
  EXPECT_EQ(made[1]->targetObjId, 2);
  EXPECT_EQ(QPoint(made[1]->targetLeftPointIdx, made[1]->targetRightPointIdx), QPoint(1, 2));
  EXPECT_EQ(pos(both->getPoint(1)), QPoint(6000, 1810));
  EXPECT_EQ(made[2], inGroup->getPoint(2)->link);
  EXPECT_EQ(made[2]->targetObjId, 3);
  EXPECT_EQ(inGroup->points->link, nullptr);
  EXPECT_EQ(linked->points->link, kept);
  EXPECT_EQ(pos(linked->points), QPoint(1180, 1800));
  EXPECT_EQ(xspline->points->link, nullptr);
}

TEST(CreateSmartLinks, MembersOfACompoundOnlyWhenTheSearchDescends) {
  Canvas canvas;
  CFigContext *ctx = &canvas.ctx;
  FigLine *box = makeBox(1, 0, 0, 1000, 1000);
  FigCompound *group = makeCompound(2, {box});
  FigLine *line = makeLine(3, T_POLYLINE, {{500, 1010}, {500, 3000}});
  ctx->drawing.objects << group << line;
  QList<FigLink *> made;
  // Only the line as source, the compound's member list as the only targets
  // through the compound.
  createSmartLinks(ctx, &ctx->drawing.objects, &ctx->drawing.objects, &made);
  ASSERT_EQ(made.size(), 1);
  EXPECT_EQ(made[0]->targetObjId, 1);
  EXPECT_EQ(QPoint(made[0]->targetLeftPointIdx, made[0]->targetRightPointIdx), QPoint(2, 3));
  deleteObjectList(&ctx->drawing.objects);
}

// The step on a drawing with links of its own: a line linked to the box's
// first side, moved off it, that the search links elsewhere.
struct Step {
  Targets t;
  FigLine *a = makeLine(10, T_POLYLINE, {{2400, 2420}, {5990, 1810}});
  FigLine *b = makeLine(11, T_POLYLINE, {{1180, 1800}, {9000, 9000}});
  FigSpline *c =
      makeSpline(12, T_OPEN_INTERP, {{3010, 6000}, {7000, 7000}, {6010, 4790}}, {0, -1, 0});
  Step() {
    *t.list() << a << b << c;
    linkTo(b->getPoint(1), t.box, t.box, 0, 1);
    linkTo(a->points, t.ellipse, nullptr, -1, -1);
  }
  QByteArray file() { return figtest::writeBytes(t.ctx, QStringLiteral("step.fig")); }
};

TEST(CreateSmartLinksAction, ExactUndoAndRedo) {
  Step s;
  const QByteArray before = s.file();
  ASSERT_FALSE(before.isEmpty());
  QList<FigLink *> records;
  getAllLinks(s.t.list(), records);
  auto *action = new CreateSmartLinksForDrawingAction(s.t.list());
  EXPECT_EQ(action->refreshObjects, *s.t.list());
  ASSERT_TRUE(action->execute(s.t.ctx));
  const QByteArray first = s.file();
  EXPECT_NE(first, before);
  EXPECT_EQ(action->oldLinks.size(), 2);
  EXPECT_EQ(action->newLinks.size(), 5);
  s.t.ctx->undoQueue.addAction(action);

  for (int cycle = 0; cycle < 100; ++cycle) {
    s.t.ctx->undoQueue.undo();
    ASSERT_EQ(s.file(), before) << "cycle " << cycle;
    // A redo at another zoom finds what the first execute found.
    s.t.ctx->zoom = cycle % 2 ? 99.99f : 0.05f;
    s.t.ctx->undoQueue.redo();
    ASSERT_EQ(s.file(), first) << "cycle " << cycle;
  }
  s.t.ctx->undoQueue.undo();
  EXPECT_EQ(s.file(), before);
  // The old links are the very records of before, back on their points.
  QList<FigLink *> back;
  getAllLinks(s.t.list(), back);
  EXPECT_EQ(back, records);
}

TEST(CreateSmartLinksAction, StepLeavingTheHistoryFreesWhatItHolds) {
  // Executed, then dropped from the history: the replaced links go. Undone,
  // then dropped: the made links go. (A leak or a double free shows under the
  // sanitizers.)
  for (bool undone : {false, true}) {
    SCOPED_TRACE(undone);
    Step s;
    auto *action = new CreateSmartLinksForDrawingAction(s.t.list());
    action->execute(s.t.ctx);
    s.t.ctx->undoQueue.addAction(action);
    if (undone) {
      s.t.ctx->undoQueue.undo();
      s.t.ctx->undoQueue.clearRedoList();
      QList<FigLink *> links;
      getAllLinks(s.t.list(), links);
      EXPECT_EQ(links.size(), 2);
    } else {
      s.t.ctx->undoQueue.clearUndoList();
      QList<FigLink *> links;
      getAllLinks(s.t.list(), links);
      EXPECT_EQ(links.size(), 5);
    }
  }
}

} // namespace

// Linking a whole drawing through the grid of targets must give what a walk
// of every list for every end point gives: the same links, in the same
// order, on the same targets and segments, and the same points moved.
namespace {

// The whole-list search of one end: each list is asked at its first target,
// its compounds in their places.
bool searchByWalking(CFigContext *ctx, FigObject *source, FigPoint *point,
                     QList<FigObject *> *targets, QList<FigLink *> *made) {
  if (point->link)
    return false;
  bool listAsked = false;
  for (FigObject *obj : std::as_const(*targets)) {
    if (FigCompound *group = asCompound(obj)) {
      if (searchByWalking(ctx, source, point, group->members, made))
        return true;
      continue;
    }
    if (listAsked || !isLinkableTargetObject(obj))
      continue;
    listAsked = true;
    if (FigLink *link = makeConnection(ctx, targets, point, source)) {
      point->link = link;
      made->append(link);
      return true;
    }
  }
  return false;
}

// The whole-list search for every free end, in the order of the sources.
void linkByWalking(CFigContext *ctx, QList<FigObject *> *targets, QList<FigObject *> *sources,
                   QList<FigLink *> *made) {
  for (FigObject *obj : std::as_const(*sources)) {
    if (FigCompound *group = asCompound(obj)) {
      linkByWalking(ctx, targets, group->members, made);
      continue;
    }
    FigPath *path = pathOf(obj);
    if (!isLinkableSourceObject(obj) || !path || !path->points)
      continue;
    FigPoint *last = path->points;
    while (last->next)
      last = last->next;
    searchByWalking(ctx, obj, path->points, targets, made);
    if (last != path->points)
      searchByWalking(ctx, obj, last, targets, made);
  }
}

// A drawing of local targets of every kind, some in compounds, and open
// lines and splines whose ends lie near other objects' points, some within
// the search tolerance and some just outside it.
QByteArray crowdedFigure(unsigned seed) {
  std::mt19937 rng(seed);
  auto in = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
  QByteArray fig = figtest::header32();
  QList<QPoint> anchors;
  auto point = [](int x, int y) { return QByteArray::number(x) + ' ' + QByteArray::number(y); };
  auto target = [&](int kind, int cx, int cy) {
    const int r = in(80, 900);
    switch (kind) {
    case 0: // box
      anchors << QPoint(cx - r, cy) << QPoint(cx, cy - r / 2);
      return "2 2 0 1 0 7 50 -1 -1 0.000 0 0 -1 0 0 5\n\t" + point(cx - r, cy - r / 2) + ' ' +
             point(cx + r, cy - r / 2) + ' ' + point(cx + r, cy + r / 2) + ' ' +
             point(cx - r, cy + r / 2) + ' ' + point(cx - r, cy - r / 2) + '\n';
    case 1: // circle by radius
      anchors << QPoint(cx + r, cy) << QPoint(cx, cy);
      return "1 3 0 1 0 7 50 -1 -1 0.000 1 0.0000 " + point(cx, cy) + ' ' + point(r, r) + ' ' +
             point(cx, cy) + ' ' + point(cx + r, cy) + '\n';
    case 2: // turned ellipse by radii
      anchors << QPoint(cx, cy + r / 3);
      return "1 1 0 1 0 7 50 -1 -1 0.000 1 0.5236 " + point(cx, cy) + ' ' + point(r, r / 3) + ' ' +
             point(cx, cy) + ' ' + point(cx + r, cy) + '\n';
    case 3: // closed interpolated spline
      anchors << QPoint(cx + r, cy);
      return "3 3 0 1 0 7 50 -1 -1 0.000 0 0 0 4\n\t" + point(cx - r, cy) + ' ' +
             point(cx, cy - r) + ' ' + point(cx + r, cy) + ' ' + point(cx, cy + r) +
             "\n\t -1.000 -1.000 -1.000 -1.000\n";
    default: // polygon
      anchors << QPoint(cx, cy - r);
      return "2 3 0 1 0 7 50 -1 -1 0.000 0 0 -1 0 0 4\n\t" + point(cx - r, cy + r) + ' ' +
             point(cx, cy - r) + ' ' + point(cx + r, cy + r) + ' ' + point(cx - r, cy + r) + '\n';
    }
  };
  for (int i = 0; i < 600; ++i) {
    const int cx = in(0, 60000), cy = in(0, 60000);
    if (i % 25 == 0) {
      fig += "6 " + point(cx - 2000, cy - 2000) + ' ' + point(cx + 2000, cy + 2000) + '\n';
      fig += target(in(0, 4), cx - 600, cy);
      fig += target(in(0, 4), cx + 600, cy);
      fig += "-6\n";
    } else {
      fig += target(in(0, 4), cx, cy);
    }
  }
  auto nearAnchor = [&]() {
    const QPoint a = anchors[in(0, int(anchors.size()) - 1)];
    return a + QPoint(in(-40, 40), in(-40, 40));
  };
  for (int i = 0; i < 400; ++i) {
    const QPoint a = nearAnchor(), b = i % 3 ? nearAnchor() : a + QPoint(in(-900, 900), 700);
    if (i % 4 == 0)
      fig += "3 0 0 1 0 7 50 -1 -1 0.000 0 0 0 3\n\t" + point(a.x(), a.y()) + ' ' +
             point((a.x() + b.x()) / 2, a.y() - 500) + ' ' + point(b.x(), b.y()) +
             "\n\t 0.000 1.000 0.000\n";
    else
      fig += "2 1 0 1 0 7 50 -1 -1 0.000 0 0 -1 0 0 2\n\t" + point(a.x(), a.y()) + ' ' +
             point(b.x(), b.y()) + '\n';
  }
  return fig;
}

struct LinkRecord {
  long target;
  int left, right;
  bool operator==(const LinkRecord &o) const {
    return target == o.target && left == o.left && right == o.right;
  }
};

QList<LinkRecord> records(const QList<FigLink *> &links) {
  QList<LinkRecord> out;
  for (const FigLink *link : links)
    out.append({link->targetObjId, link->targetLeftPointIdx, link->targetRightPointIdx});
  return out;
}

} // namespace

TEST(CreateSmartLinks, TheGridFindsWhatAWalkOfEveryListFinds) {
  for (unsigned seed : {1u, 2u, 3u}) {
    SCOPED_TRACE(seed);
    const QByteArray fig = crowdedFigure(seed);
    Canvas walked, gridded;
    for (Canvas *c : {&walked, &gridded}) {
      ASSERT_TRUE(figtest::loadBytes(&c->ctx, fig));
      c->ctx.zoom = 0.5f;
    }
    QList<FigLink *> byWalk, byGrid;
    linkByWalking(&walked.ctx, &walked.ctx.drawing.objects, &walked.ctx.drawing.objects, &byWalk);
    createSmartLinks(&gridded.ctx, &gridded.ctx.drawing.objects, &gridded.ctx.drawing.objects,
                     &byGrid);
    EXPECT_GT(byWalk.size(), 150);
    EXPECT_TRUE(records(byGrid) == records(byWalk));
    // Compared whole: the files differ only where a link or a moved point does.
    EXPECT_TRUE(figtest::writeBytes(&gridded.ctx, QStringLiteral("grid.fig")) ==
                figtest::writeBytes(&walked.ctx, QStringLiteral("walk.fig")));
  }
}

} // namespace TRAZEL_UNITY_ID
