// Point chains, copies with fresh ids and translation.
#include "Builders.h"
#include "TestEnvironment.h"
#include "model/FigContext.h"
#include "model/ObjectFunctions.h"
#include "model/u_create.h"
#include "model/u_free.h"
#include "model/u_list.h"
#include "model/u_translate.h"

#include <gtest/gtest.h>
#include <memory>

namespace TRAZEL_UNITY_ID {

using namespace testsupport;

namespace {

// append_point takes the address of the tail pointer and moves it along. With a null tail it
// starts a chain, so head and tail are the same point after the first call; with a tail it hangs
// the new point behind it.
TEST(PointChains, AppendAndWalk) {
  FigPoint *last = nullptr;
  FigPoint *first = append_point(1, 2, &last);
  EXPECT_EQ(last, first);
  FigPoint *second = append_point(3, 4, &last);
  EXPECT_EQ(first->next, second);
  EXPECT_EQ(last, second);
  EXPECT_EQ(second->link, nullptr);
  EXPECT_EQ(second->owner, nullptr);
  // This variant gets only the head and has to find the end by itself. The local last is not
  // passed, so it still names second and is no longer the tail from here on.
  FigPoint *third = append_point_to_last(5, 6, first);
  EXPECT_EQ(second->next, third);
  EXPECT_EQ(third->next, nullptr);

  EXPECT_EQ(num_points(first), 3);
  EXPECT_EQ(num_points(nullptr), 0);
  EXPECT_EQ(last_point(first), third);
  EXPECT_EQ(last_point(nullptr), nullptr);
  // The head has no predecessor, so the answer is null and not the point itself.
  EXPECT_EQ(prev_point(first, first), nullptr);
  EXPECT_EQ(prev_point(first, third), second);
  // The chain is held by raw pointers, so it is released once through its head, after the last
  // check that reads a point.
  free_points(first);
}

TEST(PointChains, ShapeFactorOfAPoint) {
  std::unique_ptr<FigSpline> s(makeSpline(1, 4, {{0, 0}, {5, 5}, {10, 0}}));
  // 0.25 has an exact binary form, so the check for equality below needs no tolerance.
  s->getShapeFactor(1)->value = 0.25;
  EXPECT_EQ(search_sfactor(s.get(), s->getPoint(1))->value, 0.25);
  // Pointers are compared here, not values: the factor must be the one at the same position as the
  // point, and another factor that happens to hold an equal value would not do.
  EXPECT_EQ(search_sfactor(s.get(), s->getPoint(2)), s->getShapeFactor(2));
}

TEST(PointChains, ObjectCountAndCurrentTag) {
  // The list has two entries, and the second holds two arcs. The expected count of 2 shows that
  // members are not counted; counting at all levels would give 4.
  OwnedList l{makeText(1, "a", 0, 0), makeCompound(2, {makeArc(3), makeArc(4)})};
  EXPECT_EQ(object_count(l.get()), 2);
  EXPECT_EQ(object_count(nullptr), 0);

  CFigContext ctx;
  // No object is current in a new context, so this first call checks that a null curObject is
  // accepted.
  clear_current_object_tag(&ctx);
  l.list[0]->tagged = true;
  ctx.curObject = l.list[0];
  clear_current_object_tag(&ctx);
  EXPECT_FALSE(l.list[0]->tagged);
}

TEST(Copies, SimpleKindsGetFreshIds) {
  CFigContext ctx;
  // An id is the counter raised by one, so the copies below get 41, 42 and 43 in the order in
  // which they are made. Reordering them changes the expected values.
  ctx.lastId = 40;
  std::unique_ptr<FigArc> arc(makeArc(3));
  std::unique_ptr<FigEllipse> ellipse(makeEllipse(4, 0, 0, 5, 5));
  std::unique_ptr<FigText> text(makeText(5, "t", 0, 0));
  std::unique_ptr<FigArc> a(copy_arc(&ctx, arc.get()));
  std::unique_ptr<FigEllipse> e(copy_ellipse(&ctx, ellipse.get()));
  std::unique_ptr<FigText> t(copy_text(&ctx, text.get()));
  // The overload without a context has no counter to draw from: it keeps the source's id 4, and
  // lastId stays at 43.
  std::unique_ptr<FigEllipse> same(copy_ellipse(ellipse.get()));
  EXPECT_EQ(a->id, 41);
  EXPECT_EQ(e->id, 42);
  EXPECT_EQ(t->id, 43);
  EXPECT_EQ(same->id, 4);
  EXPECT_EQ(ctx.lastId, 43);
  EXPECT_EQ(a->point[1].x, arc->point[1].x);
  EXPECT_EQ(t->text, "t");
}

TEST(Copies, PathsKeepLinksOnlyWhenAsked) {
  std::unique_ptr<FigLine> box(makeBox(1, 0, 0, 10, 10));
  std::unique_ptr<FigLine> line(makeLine(2, 1, {{10, 5}, {40, 40}}));
  std::unique_ptr<FigSpline> spline(makeSpline(3, 0, {{10, 5}, {20, 20}, {40, 40}}));
  // Both paths start on the right side of the box, between its points 1 and 2, so one target
  // serves for the two link checks.
  linkTo(line->points, box.get(), box.get(), 1, 2);
  linkTo(spline->points, box.get(), box.get(), 1, 2);
  for (bool keep : {false, true}) {
    // Each pass has its own context, so the expected ids 8 and 9 hold for both values of keep.
    CFigContext ctx;
    ctx.lastId = 7;
    std::unique_ptr<FigLine> l(copy_line(&ctx, line.get(), keep));
    std::unique_ptr<FigSpline> s(copy_spline(&ctx, spline.get(), keep));
    EXPECT_EQ(l->id, 8);
    EXPECT_EQ(s->id, 9);
    EXPECT_EQ(l->points->link != nullptr, keep);
    EXPECT_EQ(s->points->link != nullptr, keep);
    EXPECT_EQ(s->getNumPoints(), 3);
    if (keep) {
      EXPECT_EQ(l->points->link->targetObjId, 1);
      // The box is not part of what is copied, so a kept link still leads to the original box and
      // its points.
      EXPECT_EQ(l->points->link->targetLeftPoint, box->getPoint(1));
      // The source end of a kept link has to be moved to the copy's own first point. Left as it
      // was, it would refer to a point of the original spline.
      EXPECT_EQ(s->points->link->srcPoint, s->points);
    }
  }
  // Copying without links must drop them from the copy alone; the source still has its link after
  // both passes.
  EXPECT_NE(line->points->link, nullptr);
}

TEST(Copies, NestedCompoundGetsIdsInPreOrder) {
  CFigContext ctx;
  // A compound takes its id before its members do, so from 20 the outer one gets 21, the inner one
  // 22 and the two texts 23 and 24.
  ctx.lastId = 20;
  std::unique_ptr<FigCompound> c(
      makeCompound(1, {makeCompound(2, {makeText(3, "a", 0, 0), makeText(4, "b", 0, 0)})}));
  std::unique_ptr<FigCompound> k(copy_compound(&ctx, c.get()));
  EXPECT_EQ(k->id, 21);
  auto *inner = static_cast<FigCompound *>(k->members->at(0));
  EXPECT_EQ(inner->id, 22);
  EXPECT_EQ(inner->members->at(0)->id, 23);
  EXPECT_EQ(inner->members->at(1)->id, 24);
  // The source keeps its ids.
  EXPECT_EQ(static_cast<FigCompound *>(c->members->at(0))->members->at(1)->id, 4);

  // Renumbering works in place and goes on from 24, giving 25 to 28 in the same order. The objects
  // are not replaced, so inner can still be used afterwards.
  assignNewIds(&ctx, k.get());
  EXPECT_EQ(k->id, 25);
  EXPECT_EQ(inner->members->at(1)->id, 28);
}

TEST(Copies, CompoundCopyIsNotLinkedToTheOriginal) {
  CFigContext ctx;
  ctx.lastId = 5;
  std::unique_ptr<FigLine> outside(makeBox(100, 500, 500, 600, 600));
  auto *box = makeBox(2, 0, 0, 100, 100);
  auto *line = makeLine(3, 1, {{100, 50}, {300, 300}, {500, 550}});
  auto *circle = makeEllipse(4, 0, 300, 20, 20);
  auto *toCircle = makeLine(5, 1, {{20, 300}, {40, 400}});
  // Three kinds of link are set up: to a box nested in the compound, to a box outside it, and to
  // an ellipse. The first and last must be redirected to the copies, the middle one must not.
  linkTo(line->points, box, box, 1, 2);
  linkTo(last_point(line->points), outside.get(), outside.get(), 3, 4);
  // An ellipse offers no path points to attach to, so the link gets no target path and -1 for both
  // point indexes. Only its target id can be checked later.
  linkTo(toCircle->points, circle, nullptr, -1, -1);
  std::unique_ptr<FigCompound> c(makeCompound(1, {makeCompound(6, {box, circle}), line, toCircle}));

  std::unique_ptr<FigCompound> k(copy_compound(&ctx, c.get()));
  auto *kInner = static_cast<FigCompound *>(k->members->at(0));
  auto *boxCopy = static_cast<FigLine *>(kInner->members->at(0));
  auto *circleCopy = kInner->members->at(1);
  auto *lineCopy = static_cast<FigLine *>(k->members->at(1));
  auto *toCircleCopy = static_cast<FigLine *>(k->members->at(2));

  FigLink *internal = lineCopy->points->link;
  ASSERT_NE(internal, nullptr);
  EXPECT_EQ(internal->targetObjId, boxCopy->id);
  EXPECT_NE(internal->targetObjId, box->id);
  EXPECT_EQ(internal->targetLeftPoint, boxCopy->getPoint(1));
  EXPECT_EQ(internal->targetRightPoint, boxCopy->getPoint(2));

  FigLink *toEllipse = toCircleCopy->points->link;
  ASSERT_NE(toEllipse, nullptr);
  EXPECT_EQ(toEllipse->targetObjId, circleCopy->id);

  // An object outside the compound stays the target.
  FigLink *external = last_point(lineCopy->points)->link;
  ASSERT_NE(external, nullptr);
  EXPECT_EQ(external->targetObjId, 100);
  EXPECT_EQ(external->targetLeftPoint, outside->getPoint(3));

  // The copy survives the original.
  c.reset();
  // The original box is gone by now, so this read is valid only if the link points into the copied
  // box, whose point 1 is at x 100.
  EXPECT_EQ(internal->targetLeftPoint->x, 100);
}

// ---- translation

TEST(Translate, EllipseMovesPointsNotRadii) {
  // The ellipse starts at its centre (100, 200) and ends one radius further on both axes, at (130,
  // 240). A move by (10, -5) takes that end to (140, 235), while the radii are lengths and stay.
  std::unique_ptr<FigEllipse> e(makeEllipse(1, 100, 200, 30, 40));
  translate_object(e.get(), 10, -5);
  EXPECT_EQ(e->center.x, 110);
  EXPECT_EQ(e->center.y, 195);
  EXPECT_EQ(e->start.x, 110);
  EXPECT_EQ(e->start.y, 195);
  EXPECT_EQ(e->end.x, 140);
  EXPECT_EQ(e->end.y, 235);
  EXPECT_EQ(e->radii.x, 30);
  EXPECT_EQ(e->radii.y, 40);
}

TEST(Translate, ArcMovesRealCentreExactly) {
  std::unique_ptr<FigArc> a(makeArc(1));
  // The real centre has fractions that float holds exactly, so 100.25 + 7 gives 107.25 without
  // rounding. A detour through integers would lose the quarter.
  a->centerX = 100.25f;
  a->centerY = -3.5f;
  translate_object(a.get(), 7, -11);
  EXPECT_EQ(a->centerX, 107.25f);
  EXPECT_EQ(a->centerY, -14.5f);
  EXPECT_EQ(a->point[0].x, 7);
  EXPECT_EQ(a->point[0].y, 89);
  EXPECT_EQ(a->point[2].x, 207);
}

TEST(Translate, AnchoredPathPointsStay) {
  std::unique_ptr<FigLine> box(makeBox(9, 0, 0, 10, 10));
  struct Case {
    bool spline;
    bool anchored;
  } cases[] = {{false, true}, {false, false}, {true, true}, {true, false}};
  for (const Case &c : cases) {
    // The cast gives both branches of the conditional a common pointer type, and the owner deletes
    // the object through its base class.
    std::unique_ptr<FigObject> o(
        c.spline ? static_cast<FigObject *>(makeSpline(1, 0, {{10, 5}, {50, 50}, {90, 5}}))
                 : makeLine(1, 1, {{10, 5}, {50, 50}, {90, 5}}));
    // The way to FigPath leads through the concrete class that was really built. The result is a
    // second view of the same object and owns nothing.
    FigPath *path = c.spline ? static_cast<FigPath *>(static_cast<FigSpline *>(o.get()))
                             : static_cast<FigLine *>(o.get());
    // Both variants are linked, and only the anchored flag differs. An anchored start stays at
    // (10, 5), a merely linked one moves to (110, 205), and the other points move in either case,
    // such as 50 + 100 = 150.
    linkTo(path->points, box.get(), box.get(), 1, 2)->anchored = c.anchored;
    translate_object(o.get(), 100, 200);
    EXPECT_EQ(path->points->x, c.anchored ? 10 : 110);
    EXPECT_EQ(path->points->y, c.anchored ? 5 : 205);
    EXPECT_EQ(path->getPoint(1)->x, 150);
    EXPECT_EQ(path->getPoint(2)->y, 205);
  }
}

TEST(Translate, CompoundMovesEveryNestedMember) {
  auto *text = makeText(3, "t", 1, 2);
  auto *ellipse = makeEllipse(5, 0, 0, 1, 1);
  auto *inner = makeCompound(4, {ellipse});
  std::unique_ptr<FigCompound> c(makeCompound(1, {text, inner}));
  // The bounds are written by hand so that the expected corners are known: -1 + 5 = 4 on the left
  // and 10 + 6 = 16 at the bottom.
  c->upperLeft = FigPoint(-1, -1);
  c->lowerRight = FigPoint(10, 10);
  inner->upperLeft = FigPoint(-1, -1);
  translate_object(c.get(), 5, 6);
  EXPECT_EQ(c->upperLeft.x, 4);
  EXPECT_EQ(c->lowerRight.y, 16);
  EXPECT_EQ(text->x, 6);
  EXPECT_EQ(text->y, 8);
  EXPECT_EQ(inner->upperLeft.y, 5);
  // The ellipse lies two levels down and must be moved exactly once. A second move through the
  // inner compound would put it at (10, 12).
  EXPECT_EQ(ellipse->center.x, 5);
  EXPECT_EQ(ellipse->center.y, 6);
}

TEST(Translate, ListsAndNull) {
  OwnedList l{makeText(1, "a", 0, 0), makeLine(2, 1, {{1, 1}, {2, 2}})};
  translate_object_list(l.get(), -3, 4);
  EXPECT_EQ(static_cast<FigText *>(l.list[0])->x, -3);
  EXPECT_EQ(static_cast<FigLine *>(l.list[1])->getPoint(1)->y, 6);
  // Null objects and null lists are accepted and do nothing; getting past these calls is the whole
  // check.
  translate_object(nullptr, 1, 1);
  translate_object_list(nullptr, 1, 1);
}

} // namespace

} // namespace TRAZEL_UNITY_ID
