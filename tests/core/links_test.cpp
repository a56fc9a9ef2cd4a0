// Smart-link bookkeeping and following: who links to an object, detaching and
// reattaching, pinning before a move, and the points that follow a target
// moved, scaled, turned, mirrored or reshaped; the results survive a save and
// a reopen.

#include "Builders.h"
#include "TestEnvironment.h"
#include "fig_test_util.h"

#include "fig/u_scale_obj.h"
#include "model/ObjectFunctions.h"
#include "model/u_flip.h"
#include "model/u_links.h"
#include "model/u_translate.h"

#include <QPoint>
#include <gtest/gtest.h>
#include <memory>

namespace TRAZEL_UNITY_ID {

using namespace testsupport;

namespace {

QPoint pos(const FigPoint *p) {
  return QPoint(p->x, p->y);
}

// The linked points of a reopened drawing as (source id, point index, target
// id, left index, right index).
struct SavedLink {
  long source;
  int point;
  long target;
  int left, right;
  bool operator==(const SavedLink &o) const {
    return source == o.source && point == o.point && target == o.target && left == o.left &&
           right == o.right;
  }
};

void PrintTo(const SavedLink &l, std::ostream *os) {
  *os << "{" << l.source << " p" << l.point << " -> " << l.target << " (" << l.left << ","
      << l.right << ")}";
}

QList<SavedLink> linksOf(QList<FigObject *> *list) {
  QList<SavedLink> out;
  for (FigObject *obj : std::as_const(*list)) {
    FigPath *path = obj->objectType == O_POLYLINE
                        ? static_cast<FigPath *>(static_cast<FigLine *>(obj))
                    : obj->objectType == O_SPLINE ? static_cast<FigSpline *>(obj)
                                                  : nullptr;
    if (!path)
      continue;
    int i = 0;
    for (FigPoint *p = path->points; p; p = p->next, ++i)
      if (p->link)
        out.append({obj->id, i, p->link->targetObjId, p->link->targetLeftPointIdx,
                    p->link->targetRightPointIdx});
  }
  return out;
}

// Saves the drawing and reads it back into `into`.
void saveAndReopen(CFigContext *from, CFigContext *into) {
  const QByteArray bytes = figtest::writeBytes(from, QStringLiteral("links_out.fig"));
  ASSERT_FALSE(bytes.isEmpty());
  ASSERT_TRUE(figtest::loadBytes(into, bytes, QStringLiteral("links_in.fig")));
}

// Unhooks a point from an open or closed chain the way a point deletion does:
// a removed first point of a closed shape hands its place to the second, and
// the closing repeat takes that point's position.
void unhook(FigLine *line, FigPoint *q) {
  FigPoint *prev = line->findPredecessor(q);
  if (prev)
    prev->next = q->next;
  else
    line->points = q->next;
  if (!prev && line->subType != T_POLYLINE) {
    FigPoint *last = line->points;
    while (last->next)
      last = last->next;
    last->x = line->points->x;
    last->y = line->points->y;
  }
  q->next = nullptr;
}

class SmartLinks : public HookedTest {};

TEST_F(SmartLinks, RolesOfSourcesAndTargets) {
  struct Case {
    int type, subType;
    bool source, target;
  };
  const Case cases[] = {
      {O_POLYLINE, T_POLYLINE, true, false},
      {O_POLYLINE, T_BOX, false, true},
      {O_POLYLINE, T_POLYGON, false, true},
      {O_POLYLINE, T_ARCBOX, false, true},
      {O_POLYLINE, T_PICTURE, false, true},
      {O_SPLINE, T_OPEN_APPROX, true, false},
      {O_SPLINE, T_CLOSED_APPROX, false, true},
      {O_SPLINE, T_OPEN_INTERP, true, false},
      {O_SPLINE, T_CLOSED_INTERP, false, true},
      {O_SPLINE, T_OPEN_XSPLINE, false, true},
      {O_SPLINE, T_CLOSED_XSPLINE, false, true},
      {O_ELLIPSE, 1, false, true},
      {O_ELLIPSE, 4, false, true},
      {O_ARC, 1, false, false},
      {O_TEXT, 0, false, false},
      {O_COMPOUND, 0, false, false},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(testing::Message() << c.type << "/" << c.subType);
    std::unique_ptr<FigObject> obj;
    switch (c.type) {
    case O_POLYLINE:
      obj.reset(makeLine(1, c.subType, {{0, 0}, {10, 0}}));
      break;
    case O_SPLINE:
      obj.reset(makeSpline(1, c.subType, {{0, 0}, {10, 0}, {10, 10}}));
      break;
    case O_ELLIPSE:
      obj.reset(makeEllipse(1, 0, 0, 10, 10));
      obj->subType = c.subType;
      break;
    case O_ARC:
      obj.reset(makeArc(1));
      break;
    case O_TEXT:
      obj.reset(makeText(1, "a", 0, 0));
      break;
    default:
      obj.reset(makeCompound(1, {}));
    }
    obj->subType = c.subType;
    EXPECT_EQ(isLinkableSourceObject(obj.get()), c.source);
    EXPECT_EQ(isLinkableTargetObject(obj.get()), c.target);
  }
  EXPECT_FALSE(isLinkableSourceObject(nullptr));
  EXPECT_FALSE(isLinkableTargetObject(nullptr));
}

// A drawing: box 1, ellipse 2, compound 9 holding polygon 3 and line 4 (linked
// to polygon 3 inside the compound), line 5 linked to the box and to the
// polygon, line 6 linked to the ellipse at both ends, spline 7 linked to the
// box.
struct Drawing {
  FigLine *box = makeBox(1, 0, 0, 1000, 500);
  FigEllipse *ellipse = makeEllipse(2, 3000, 0, 200, 100);
  FigLine *polygon = makeLine(3, T_POLYGON, {{0, 2000}, {1000, 2000}, {500, 3000}, {0, 2000}});
  FigLine *inner = makeLine(4, T_POLYLINE, {{500, 2000}, {500, 1500}});
  FigCompound *group = makeCompound(9, {polygon, inner});
  FigLine *line = makeLine(5, T_POLYLINE, {{500, 500}, {500, 1000}, {500, 2000}});
  FigLine *loop = makeLine(6, T_POLYLINE, {{2800, 0}, {2800, 800}, {3200, 0}});
  FigSpline *spline = makeSpline(7, T_OPEN_APPROX, {{1000, 250}, {1500, 250}, {1500, 0}});
  OwnedList owned{box, ellipse, group, line, loop, spline};

  Drawing() {
    linkTo(inner->points, polygon, polygon, 0, 1);
    linkTo(line->points, box, box, 2, 3);
    linkTo(line->getPoint(2), polygon, polygon, 0, 1);
    linkTo(loop->points, ellipse, nullptr, -1, -1);
    linkTo(loop->getPoint(2), ellipse, nullptr, -1, -1);
    linkTo(spline->points, box, box, 1, 2);
  }
  QList<FigObject *> *list() { return owned.get(); }
};

TEST_F(SmartLinks, WhoLinksToAnObject) {
  Drawing d;
  struct Case {
    const char *name;
    FigObject *target;
    QList<FigObject *> objects;
    int links;
  };
  const Case cases[] = {
      {"box: a line and a spline", d.box, {d.line, d.spline}, 2},
      {"ellipse: one line with both ends, once", d.ellipse, {d.loop}, 2},
      {"polygon inside the compound: the line inside too", d.polygon, {d.inner, d.line}, 2},
      // Links among the compound's own members do not count.
      {"the compound: only from outside", d.group, {d.line}, 1},
      {"a line nobody links to", d.loop, {}, 0},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    QList<FigObject *> objects;
    findObjectsThatConnectTo(d.list(), c.target, &objects);
    EXPECT_EQ(objects, c.objects);
    QList<FigObject *> again = objects;
    findObjectsThatConnectTo(d.list(), c.target, &again); // appends nothing twice
    EXPECT_EQ(again, c.objects);
    QList<FigObject *> moving;
    collectWorkingObjects4MovePoint(d.list(), c.target, &moving);
    EXPECT_EQ(moving, c.objects);

    QList<FigLink *> links;
    EXPECT_EQ(findLinksThatConnectTo(d.list(), c.target, &links), c.links > 0);
    EXPECT_EQ(links.size(), c.links);
    QList<FigPoint *> points;
    findPointsThatConnectTo(d.list(), c.target, &points);
    ASSERT_EQ(points.size(), c.links);
    for (int i = 0; i < points.size(); ++i) {
      EXPECT_EQ(points[i]->link, links[i]);
      EXPECT_TRUE(c.objects.contains(points[i]->owner));
    }
  }
  // A working clone of the compound (same id) is not searched for links to it.
  std::unique_ptr<FigObject> clone(d.group->clone());
  QList<FigObject *> withClone = *d.list();
  withClone.append(clone.get());
  QList<FigObject *> objects;
  findObjectsThatConnectTo(&withClone, d.group, &objects);
  EXPECT_EQ(objects, (QList<FigObject *>{d.line}));
}

// The search for the lines linked to an object ends once it has met every
// live link naming it; links outside the searched list (a copy held by the
// history or the clipboard) keep it going to the end, and the lines found
// are the same either way.
TEST(LinkTargetCount, SearchFindsEveryLinkedLineWhereverTheWalkEnds) {
  FigLine *target = makeBox(900001, 0, 0, 100, 100);
  FigLine *first = makeLine(900002, 1, {{0, 0}, {-50, -50}});
  FigLine *last = makeLine(900003, 1, {{100, 100}, {150, 150}});
  FigLine *twice = makeLine(900004, 1, {{0, 100}, {100, 0}});
  QList<FigObject *> middle;
  for (int i = 0; i < 20; ++i)
    middle.append(makeLine(900010 + i, 1, {{i, 0}, {i, 10}}));
  linkTo(first->points, target, target, 0, 1);
  linkTo(twice->points, target, target, 0, 1);
  linkTo(twice->points->next, target, target, 1, 2);
  linkTo(last->points->next, target, target, 2, 3);
  OwnedList owned{target, first, twice};
  owned.get()->append(middle);
  owned.get()->append(last);
  const QList<FigObject *> all{first, twice, last};
  QList<FigObject *> found;
  findObjectsThatConnectTo(owned.get(), target, &found);
  EXPECT_EQ(found, all);
  QList<FigLink *> links;
  findLinksThatConnectTo(owned.get(), target, &links);
  EXPECT_EQ(links.size(), 4);
  {
    std::unique_ptr<FigObject> held(last->clone());
    found.clear();
    findObjectsThatConnectTo(owned.get(), target, &found);
    EXPECT_EQ(found, all);
  }
  // Without the last line the walk ends after the line linked twice.
  owned.get()->removeOne(last);
  delete last;
  found.clear();
  findObjectsThatConnectTo(owned.get(), target, &found);
  EXPECT_EQ(found, (QList<FigObject *>{first, twice}));
}

// Whether any link names an id is known without a walk: links made,
// copied, retargeted and freed keep the count, and no link names -1.
TEST(LinkTargetCount, FollowsEveryLinkThatNamesAnId) {
  const long a = 987654321, b = 987654322;
  EXPECT_FALSE(LinkTargetId::named(a));
  EXPECT_FALSE(LinkTargetId::named(-1));
  auto *first = new FigLink(a, nullptr);
  EXPECT_TRUE(LinkTargetId::named(a));
  auto *copy = new FigLink(*first);
  delete first;
  EXPECT_TRUE(LinkTargetId::named(a)) << "the copy still names it";
  copy->targetObjId = b;
  EXPECT_FALSE(LinkTargetId::named(a));
  EXPECT_TRUE(LinkTargetId::named(b));
  FigLink assigned;
  assigned = *copy;
  delete copy;
  EXPECT_TRUE(LinkTargetId::named(b));
  assigned.targetObjId = -1;
  EXPECT_FALSE(LinkTargetId::named(b));
  // A line's point copies its link with it.
  FigLine *line = makeLine(1, 1, {{0, 0}, {10, 10}});
  line->points->link = new FigLink(a, line->points);
  std::unique_ptr<FigObject> clone(line->clone());
  delete line;
  EXPECT_TRUE(LinkTargetId::named(a));
  clone.reset();
  EXPECT_FALSE(LinkTargetId::named(a));
}

TEST_F(SmartLinks, TranslateCollectsOnlyWhatStays) {
  Drawing d;
  struct Case {
    const char *name;
    QList<FigObject *> moving, follow;
  };
  const Case cases[] = {
      {"box alone", {d.box}, {d.line, d.spline}},
      {"box and its line", {d.box, d.line}, {d.spline}},
      {"box and the compound", {d.box, d.group}, {d.line, d.spline}},
      {"everything linked", {d.box, d.group, d.line, d.spline}, {}},
      {"a member inside the moving compound is not collected",
       {d.group, d.ellipse},
       {d.line, d.loop}},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    QList<FigObject *> moving = c.moving, follow;
    collectWorkingObjects4Translate(d.list(), &moving, &follow);
    EXPECT_EQ(follow, c.follow);
  }
}

// The followers of several moving objects come in the order of the moving
// objects they link to (tree order within one), and a working clone of a
// moving compound is not searched for links to that compound, but is for
// links to the others.
TEST_F(SmartLinks, TranslateCollectsInMovingOrder) {
  Drawing d;
  std::unique_ptr<FigObject> clone(d.group->clone());
  auto *cloneInner = static_cast<FigLine *>(membersOf(clone.get())->at(1));
  QList<FigObject *> withClone = *d.list();
  withClone.append(clone.get());
  struct Case {
    const char *name;
    QList<FigObject *> *list;
    QList<FigObject *> moving, follow;
  };
  const Case cases[] = {
      {"ellipse first: its line first", d.list(), {d.ellipse, d.box}, {d.loop, d.line, d.spline}},
      {"box first", d.list(), {d.box, d.ellipse}, {d.line, d.spline, d.loop}},
      {"the clone's member links to the polygon only",
       &withClone,
       {d.group, d.box},
       {d.line, d.spline}},
      {"the polygon alone: the clone's member too",
       &withClone,
       {d.polygon},
       {d.inner, d.line, cloneInner}},
      {"nothing moves", d.list(), {}, {}},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    QList<FigObject *> moving = c.moving, follow;
    collectWorkingObjects4Translate(c.list, &moving, &follow);
    EXPECT_EQ(follow, c.follow);
  }
  // The clone's member linked to the box: found for the box, not for the
  // compound it is a clone of.
  linkTo(cloneInner->points, d.box, d.box, 0, 1);
  QList<FigObject *> moving{d.box, d.group}, follow{d.loop};
  collectWorkingObjects4Translate(&withClone, &moving, &follow);
  EXPECT_EQ(follow, (QList<FigObject *>{d.loop, d.line, d.spline, cloneInner}));
}

TEST_F(SmartLinks, DetachAndReattach) {
  Drawing d;
  QList<FigLink *> all;
  getAllLinks(d.list(), all);
  EXPECT_EQ(all.size(), 6);
  QList<FigLink *> ofLine;
  getLinksInObject(d.line, ofLine);
  getLinksInObject(nullptr, ofLine);
  EXPECT_EQ(ofLine, (QList<FigLink *>{d.line->points->link, d.line->getPoint(2)->link}));

  removeAllLinks(d.list(), true);
  QList<FigLink *> none;
  getAllLinks(d.list(), none);
  EXPECT_TRUE(none.isEmpty());
  restoreLinks(&all);
  QList<FigLink *> back;
  getAllLinks(d.list(), back);
  EXPECT_EQ(back, all);

  // Detached by list and put back, then deleted with the path form.
  removeAllLinks(&ofLine, true);
  EXPECT_EQ(d.line->points->link, nullptr);
  restoreLinks(&ofLine);
  EXPECT_EQ(d.line->points->link, ofLine[0]);
  removeAllLinks(static_cast<FigPath *>(d.line), false);
  EXPECT_EQ(d.line->getPoint(2)->link, nullptr);
  QList<FigLink *> left;
  getAllLinks(d.list(), left);
  EXPECT_EQ(left.size(), 4);
}

// A box and a line whose end lies on the box's right side.
struct BoxAndLine {
  FigLine *box = makeBox(1, 0, 0, 1000, 500);
  FigLine *line = makeLine(2, T_POLYLINE, {{2000, 250}, {1000, 250}});
  OwnedList owned{box, line};
  BoxAndLine() { linkTo(line->getPoint(1), box, box, 1, 2); }
};

// What the move of the tagged objects does to the links: pin, move, follow.
void moveTagged(QList<FigObject *> *list, int dx, int dy) {
  QList<FigObject *> moving;
  for (FigObject *obj : std::as_const(*list))
    if (obj->tagged)
      moving.append(obj);
  QList<FigObject *> follow;
  collectWorkingObjects4Translate(list, &moving, &follow);
  for (FigObject *obj : std::as_const(moving))
    fix_links_before_translate(obj, list);
  QList<FigObject *> changed;
  QList<FigPoint *> moved;
  for (FigObject *obj : std::as_const(moving)) {
    translate_object(obj, dx, dy);
    adjust_links_translate(obj, list, dx, dy, &changed, &follow, &moved);
  }
}

TEST_F(SmartLinks, MovingATargetAndItsLine) {
  struct Case {
    const char *name;
    bool box, line;
    QList<QPoint> boxAfter, lineAfter;
  };
  const Case cases[] = {
      {"together: the line moves whole",
       true,
       true,
       {{100, 50}, {1100, 50}, {1100, 550}, {100, 550}, {100, 50}},
       {{2100, 300}, {1100, 300}}},
      {"the box alone: the linked end follows",
       true,
       false,
       {{100, 50}, {1100, 50}, {1100, 550}, {100, 550}, {100, 50}},
       {{2000, 250}, {1100, 300}}},
      {"the line alone: the linked end stays",
       false,
       true,
       {{0, 0}, {1000, 0}, {1000, 500}, {0, 500}, {0, 0}},
       {{2100, 300}, {1000, 250}}},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    BoxAndLine f;
    f.box->tagged = c.box;
    f.line->tagged = c.line;
    moveTagged(f.owned.get(), 100, 50);
    EXPECT_EQ(pointsOf(f.box), c.boxAfter);
    EXPECT_EQ(pointsOf(f.line), c.lineAfter);

    // The link is still there after a save and a reopen.
    CFigContext ctx, reopened;
    ctx.drawing.objects = f.owned.list;
    saveAndReopen(&ctx, &reopened);
    ctx.drawing.objects.clear();
    EXPECT_EQ(linksOf(&reopened.drawing.objects), (QList<SavedLink>{{2, 1, 1, 1, 2}}));
    ASSERT_EQ(reopened.drawing.objects.size(), 2);
    EXPECT_EQ(pointsOf(static_cast<FigLine *>(reopened.drawing.objects[1])), c.lineAfter);
  }
}

TEST_F(SmartLinks, PinningBeforeAMove) {
  Drawing d;
  FigLink *toBox = d.line->points->link, *toPolygon = d.line->getPoint(2)->link;
  struct Case {
    const char *name;
    QList<FigObject *> moving;
    bool boxAnchored, polygonAnchored;
  };
  const Case cases[] = {
      {"nothing else moves", {}, true, true},
      {"the box moves", {d.box}, false, true},
      {"the compound holding the polygon moves", {d.group}, true, false},
      {"both", {d.group, d.box}, false, false},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    QList<FigObject *> moving = c.moving;
    fix_links_before_translate(d.line, d.list(), &moving);
    EXPECT_EQ(toBox->anchored, c.boxAnchored);
    EXPECT_EQ(toPolygon->anchored, c.polygonAnchored);
    // The single-object form reads the tags instead.
    set_tags(d.list(), false);
    set_tags(&moving, true);
    toBox->anchored = !c.boxAnchored;
    fix_links_before_translate(d.line, d.list());
    EXPECT_EQ(toBox->anchored, c.boxAnchored);
    EXPECT_EQ(toPolygon->anchored, c.polygonAnchored);
  }
  // A target that is gone pins the point; a compound is done member by member.
  d.inner->points->link->targetObjId = 77;
  fix_links_before_translate(d.group, d.list());
  EXPECT_TRUE(d.inner->points->link->anchored);
}

// Several moving objects pinned at once, as a move of a selection does: each
// link as the one-object form pins it, the first object carrying the
// target's id deciding.
TEST_F(SmartLinks, PinningSeveralAtOnce) {
  Drawing d;
  FigLink *toBox = d.line->points->link, *toPolygon = d.line->getPoint(2)->link;
  FigLink *splineToBox = d.spline->points->link, *innerToPolygon = d.inner->points->link;
  struct Case {
    const char *name;
    QList<FigObject *> moving;
    bool box, polygon, spline, inner;
  };
  const Case cases[] = {
      {"the lines alone", {d.line, d.spline, d.group}, true, false, true, false},
      {"with the box", {d.line, d.spline, d.box}, false, true, false, true},
      {"everything", {d.line, d.spline, d.box, d.group}, false, false, false, false},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    for (FigLink *link : {toBox, toPolygon, splineToBox, innerToPolygon})
      link->anchored = false;
    QList<FigObject *> moving = c.moving;
    QList<FigObject *> objs{d.line, d.spline, d.group};
    fix_links_before_translate(&objs, d.list(), &moving);
    EXPECT_EQ(toBox->anchored, c.box);
    EXPECT_EQ(toPolygon->anchored, c.polygon);
    EXPECT_EQ(splineToBox->anchored, c.spline);
    EXPECT_EQ(innerToPolygon->anchored, c.inner);
  }
  // A stale copy of the box (same id) ahead of it is what the id names: the
  // box moving does not carry the line's end.
  std::unique_ptr<FigObject> stale(d.box->clone());
  QList<FigObject *> withStale = *d.list();
  withStale.prepend(stale.get());
  QList<FigObject *> moving{d.box, d.line};
  QList<FigObject *> objs{d.line};
  fix_links_before_translate(&objs, &withStale, &moving);
  EXPECT_TRUE(toBox->anchored);
  fix_links_before_translate(d.line, &withStale, &moving);
  EXPECT_TRUE(toBox->anchored);
}

TEST_F(SmartLinks, TranslateFollowsOnlyAffectedAndOnce) {
  Drawing d;
  QList<FigObject *> changed;
  QList<FigPoint *> moved;
  QList<FigObject *> affected{d.line};
  adjust_links_translate(d.box, d.list(), 10, 20, &changed, &affected, &moved);
  EXPECT_EQ(pos(d.line->points), QPoint(510, 520));
  EXPECT_EQ(pos(d.spline->points), QPoint(1000, 250)); // not affected
  EXPECT_EQ(changed, (QList<FigObject *>{d.line}));
  // Already moved: the second call leaves it.
  adjust_links_translate(d.box, d.list(), 10, 20, &changed, nullptr, &moved);
  EXPECT_EQ(pos(d.line->points), QPoint(510, 520));
  EXPECT_EQ(pos(d.spline->points), QPoint(1010, 270));
  EXPECT_EQ(changed, (QList<FigObject *>{d.line, d.spline}));
  // A compound target: points linked to its members follow, links among its
  // members do not (they moved with it).
  changed.clear();
  moved.clear();
  adjust_links_translate(d.group, d.list(), -5, 5, &changed, nullptr, &moved);
  EXPECT_EQ(pos(d.line->getPoint(2)), QPoint(495, 2005));
  EXPECT_EQ(pos(d.inner->points), QPoint(500, 2000));
  EXPECT_EQ(changed, (QList<FigObject *>{d.line}));
}

TEST_F(SmartLinks, ScaleTurnAndMirrorOfTargets) {
  Drawing d;
  // The spline's end on the box's right side (1000,250) scaled by 2 about the
  // box's corner.
  QList<FigObject *> changed;
  QList<FigPoint *> moved;
  adjust_links_scale(d.box, 2.0f, 0.5f, 0, 0, d.list(), &changed, &moved);
  EXPECT_EQ(pos(d.spline->points), QPoint(2000, 125));
  EXPECT_EQ(pos(d.line->points), QPoint(1000, 250));
  EXPECT_EQ(changed, (QList<FigObject *>{d.line, d.spline}));

  // The ends on the ellipse turned a quarter clockwise about its centre, then
  // mirrored left to right about x 3000, then up-down about y 100.
  changed.clear();
  moved.clear();
  adjust_links_rotate_ellipse(d.ellipse, 3000, 0, 90, d.list(), &changed, &moved);
  EXPECT_EQ(pos(d.loop->points), QPoint(3000, -200));
  EXPECT_EQ(pos(d.loop->getPoint(1)), QPoint(2800, 800)); // not linked
  EXPECT_EQ(pos(d.loop->getPoint(2)), QPoint(3000, 200));
  EXPECT_EQ(changed, (QList<FigObject *>{d.loop}));
  adjust_links_rotate_ellipse(d.ellipse, 3000, 0, 90, d.list(), &changed, &moved);
  EXPECT_EQ(pos(d.loop->points), QPoint(3000, -200)); // moved once per call
  moved.clear();
  adjust_links_flip_ellipse(d.ellipse, 2000, 0, FLIP_LEFT_RIGHT, d.list(), &changed, &moved);
  EXPECT_EQ(pos(d.loop->points), QPoint(1000, -200));
  moved.clear();
  adjust_links_flip_ellipse(d.ellipse, 0, 100, FLIP_UP_DOWN, d.list(), &changed, &moved);
  EXPECT_EQ(pos(d.loop->points), QPoint(1000, 400));
  EXPECT_EQ(pos(d.loop->getPoint(2)), QPoint(1000, 0));
  moved.clear();
  adjust_links_flip_ellipse(d.ellipse, 0, 100, 3, d.list(), &changed, &moved);
  EXPECT_EQ(pos(d.loop->points), QPoint(1000, 400));
}

TEST_F(SmartLinks, PointOnASideFollowsItsVertex) {
  // (400,0) on the side (0,0)-(1000,0); the vertex (1000,0) dragged to
  // (1000,1000): stretched to (566,0), then turned 45 degrees about (0,0).
  FigLine *polygon = makeLine(1, T_POLYGON, {{0, 0}, {1000, 0}, {500, -800}, {0, 0}});
  FigLine *line = makeLine(2, T_POLYLINE, {{400, 0}, {400, 500}});
  OwnedList owned{polygon, line};
  linkTo(line->points, polygon, polygon, 0, 1);
  polygon->getPoint(1)->y = 1000;
  QList<FigObject *> changed;
  QList<FigPoint *> moved;
  adjust_links_move_point(polygon, 1, owned.get(), 0, 1000, &changed, &moved);
  EXPECT_EQ(pos(line->points), QPoint(400, 400));
  EXPECT_EQ(changed, (QList<FigObject *>{line}));

  // A vertex that is not an end of the link's segment leaves the point.
  polygon->getPoint(2)->x += 300;
  moved.clear();
  adjust_links_move_point(polygon, 2, owned.get(), 300, 0, &changed, &moved);
  EXPECT_EQ(pos(line->points), QPoint(400, 400));

  CFigContext ctx, reopened;
  ctx.drawing.objects = owned.list;
  saveAndReopen(&ctx, &reopened);
  ctx.drawing.objects.clear();
  EXPECT_EQ(linksOf(&reopened.drawing.objects), (QList<SavedLink>{{2, 0, 1, 0, 1}}));
  EXPECT_EQ(pointsOf(static_cast<FigLine *>(reopened.drawing.objects[1])).first(),
            QPoint(400, 400));
}

TEST_F(SmartLinks, PointOnTheClosingSideFollowsTheFirstVertex) {
  // A link on the closing side (2,0) of a triangle; the first vertex and its
  // closing repeat move.
  FigLine *polygon = makeLine(1, T_POLYGON, {{0, 0}, {1000, 0}, {0, 1000}, {0, 0}});
  FigLine *line = makeLine(2, T_POLYLINE, {{0, 500}, {-500, 500}});
  OwnedList owned{polygon, line};
  linkTo(line->points, polygon, polygon, 2, 0);
  polygon->points->y = -1000;
  polygon->getPoint(3)->y = -1000;
  QList<FigPoint *> moved;
  adjust_links_move_point(polygon, 0, owned.get(), 0, -1000, nullptr, &moved);
  EXPECT_EQ(pos(line->points), QPoint(0, 0)); // still halfway
}

TEST_F(SmartLinks, RemovedVertexMergesSegments) {
  struct Case {
    const char *name;
    int subType;
    int removed;
    // Links given as (left, right) before; after: (left, right), or (-2, -2)
    // for a deleted link.
    QList<QPoint> before, after;
  };
  const Case cases[] = {
      {"polygon vertex 2",
       T_POLYGON,
       2,
       {{0, 1}, {1, 2}, {2, 3}, {3, 4}, {4, 0}},
       {{0, 1}, {1, 2}, {1, 2}, {2, 3}, {3, 0}}},
      {"polygon first vertex", T_POLYGON, 0, {{0, 1}, {1, 2}, {4, 0}}, {{3, 0}, {0, 1}, {3, 0}}},
      {"polygon last distinct vertex",
       T_POLYGON,
       4,
       {{3, 4}, {4, 0}, {0, 1}},
       {{3, 0}, {3, 0}, {0, 1}}},
      {"open polyline first point", T_POLYLINE, 0, {{0, 1}, {1, 2}}, {{-2, -2}, {0, 1}}},
      {"open polyline last point", T_POLYLINE, 4, {{3, 4}, {2, 3}}, {{-2, -2}, {2, 3}}},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    CFigContext ctx;
    // A pentagon (its closing repeat as point 5) or an open polyline of five.
    FigLine *target =
        c.subType == T_POLYGON
            ? makeLine(1, T_POLYGON,
                       {{0, 0}, {1000, 0}, {1500, 800}, {500, 1500}, {-500, 800}, {0, 0}})
            : makeLine(1, T_POLYLINE, {{0, 0}, {1000, 0}, {1500, 800}, {500, 1500}, {-500, 800}});
    ctx.drawing.objects.append(target);
    QList<FigLine *> sources;
    for (const QPoint &seg : c.before) {
      FigLine *src = makeLine(10 + sources.size(), T_POLYLINE, {{5000, 5000}, {6000, 6000}});
      linkTo(src->points, target, target, seg.x(), seg.y());
      ctx.drawing.objects.append(src);
      sources.append(src);
    }
    FigPoint *q = target->getPoint(c.removed);
    updateLinks4removedPoint(&ctx, target, target, c.subType == T_POLYLINE, q);
    QList<FigPoint *> linked;
    findPointsThatConnectTo(&ctx.drawing.objects, target, &linked);
    unhook(target, q);
    delete q;
    updateLinkLRPointIndex(&linked, target);
    for (int i = 0; i < sources.size(); ++i) {
      SCOPED_TRACE(i);
      FigLink *link = sources[i]->points->link;
      if (c.after[i].x() == -2) {
        EXPECT_EQ(link, nullptr);
        continue;
      }
      ASSERT_NE(link, nullptr);
      EXPECT_EQ(QPoint(link->targetLeftPointIdx, link->targetRightPointIdx), c.after[i]);
      EXPECT_EQ(link->targetLeftPoint, target->getPoint(c.after[i].x()));
      EXPECT_EQ(link->targetRightPoint, target->getPoint(c.after[i].y()));
    }
    if (c.subType == T_POLYGON && c.removed == 2) {
      // Saved and reopened, the merged links keep their segment.
      CFigContext reopened;
      saveAndReopen(&ctx, &reopened);
      const QList<SavedLink> saved = linksOf(&reopened.drawing.objects);
      ASSERT_EQ(saved.size(), 5);
      EXPECT_EQ(saved[1], (SavedLink{11, 0, 1, 1, 2}));
      EXPECT_EQ(saved[2], (SavedLink{12, 0, 1, 1, 2}));
      EXPECT_EQ(saved[4], (SavedLink{14, 0, 1, 3, 0}));
    }
    deleteObjectList(&ctx.drawing.objects);
  }
}

TEST_F(SmartLinks, ResizedEllipseKeepsPointsOnItsOutline) {
  struct Case {
    const char *name;
    QPoint oldRadii, newRadii, newCenter;
    bool mirrorX;
    QPoint point, expected;
  };
  const Case cases[] = {
      {"wider: the right vertex", {100, 50}, {200, 50}, {0, 0}, false, {100, 0}, {200, 0}},
      {"wider: the top vertex stays on top",
       {100, 50},
       {200, 50},
       {0, 0},
       false,
       {0, -50},
       {0, -50}},
      {"taller: a point at half height keeps its height relation",
       {100, 100},
       {100, 200},
       {0, 0},
       false,
       {87, 50},
       {87, 100}},
      {"moved centre", {100, 50}, {100, 50}, {300, 0}, false, {-100, 0}, {200, 0}},
      {"pulled through its centre: the point changes side",
       {100, 50},
       {100, 50},
       {0, 0},
       true,
       {100, 0},
       {-100, 0}},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    FigEllipse *e = makeEllipse(1, 0, 0, c.oldRadii.x(), c.oldRadii.y());
    FigLine *line = makeLine(2, T_POLYLINE, {c.point, {5000, 5000}});
    OwnedList owned{e, line};
    linkTo(line->points, e, nullptr, -1, -1);
    std::unique_ptr<FigEllipse> before(static_cast<FigEllipse *>(e->clone()));
    e->radii = FigPoint(c.newRadii.x(), c.newRadii.y());
    e->center = FigPoint(c.newCenter.x(), c.newCenter.y());
    e->end = FigPoint(c.newCenter.x() + (c.mirrorX ? -1 : 1) * c.newRadii.x(),
                      c.newCenter.y() + c.newRadii.y());
    QList<FigObject *> changed;
    QList<FigPoint *> moved;
    adjust_links_resize_ellipse(e, before.get(), owned.get(), &changed, &moved);
    EXPECT_EQ(pos(line->points), c.expected);
    EXPECT_EQ(moved, (QList<FigPoint *>{line->points}));
  }
}

TEST_F(SmartLinks, ResizedTurnedEllipse) {
  // Turned 90 degrees: its own x axis is the screen's vertical.
  FigEllipse *e = makeEllipse(1, 0, 0, 100, 50);
  e->angle = float(M_PI / 2);
  FigLine *line = makeLine(2, T_POLYLINE, {{0, -100}, {5000, 5000}});
  OwnedList owned{e, line};
  linkTo(line->points, e, nullptr, -1, -1);
  std::unique_ptr<FigEllipse> before(static_cast<FigEllipse *>(e->clone()));
  e->radii.x = 300;
  QList<FigPoint *> moved;
  adjust_links_resize_ellipse(e, before.get(), owned.get(), nullptr, &moved);
  EXPECT_EQ(pos(line->points), QPoint(0, -300));
}

} // namespace

} // namespace TRAZEL_UNITY_ID
