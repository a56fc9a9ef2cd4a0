// Drawing objects: defaults, chain access, box corners, deep clones, chains.
#include "Builders.h"
#include "TestEnvironment.h"
#include "model/FigObjects.h"
#include "model/u_create.h"
#include "model/u_free.h"

#include <QPixmap>
#include <functional>
#include <gtest/gtest.h>
#include <memory>

namespace TRAZEL_UNITY_ID {

using namespace testsupport;

namespace {

// The factories return the base type, so one loop can check the shared fields of all six kinds.
// The fields of a single kind follow after the loop.
TEST(ObjectDefaults, EveryKindStartsEmpty) {
  struct Case {
    const char *name;
    std::function<FigObject *()> make;
    int type;
  } cases[] = {
      {"ellipse", [] { return new FigEllipse; }, 1},
      {"polyline", [] { return new FigLine; }, 2},
      {"spline", [] { return new FigSpline; }, 3},
      {"text", [] { return new FigText; }, 4},
      {"arc", [] { return new FigArc; }, 5},
      {"compound", [] { return new FigCompound; }, 6},
  };
  for (const Case &c : cases) {
    // The object is deleted through a FigObject pointer, which requires a virtual destructor in
    // that class.
    std::unique_ptr<FigObject> o(c.make());
    SCOPED_TRACE(c.name);
    EXPECT_EQ(o->objectType, c.type);
    EXPECT_FALSE(o->tagged);
    EXPECT_EQ(o->marked, 0);
    EXPECT_FALSE(o->ignore);
    EXPECT_EQ(o->convertedFromSubType, -1);
    EXPECT_EQ(o->id, -1);
    EXPECT_EQ(o->subType, 0);
    EXPECT_EQ(o->lineStyle, 0);
    EXPECT_EQ(o->thickness, 0);
    EXPECT_EQ(o->penColor, 0);
    EXPECT_EQ(o->fillColor, -1);
    EXPECT_EQ(o->areaFill, -1);
    EXPECT_EQ(o->depth, 0);
    EXPECT_EQ(o->penStyle, -1);
    EXPECT_EQ(o->styleVal, 0.0f);
    EXPECT_EQ(o->forwardArrow, nullptr);
    EXPECT_EQ(o->backwardArrow, nullptr);
    EXPECT_TRUE(o->comment.isEmpty());
  }
  FigEllipse e;
  // The default direction depends on the kind: 1 for an ellipse, 0 for an arc.
  EXPECT_EQ(e.direction, 1);
  FigArc a;
  EXPECT_EQ(a.direction, 0);
  EXPECT_EQ(a.capStyle, 0);
  FigLine l;
  EXPECT_EQ(l.radius, -1);
  EXPECT_EQ(l.points, nullptr);
  EXPECT_EQ(l.pic, nullptr);
  FigSpline s;
  EXPECT_EQ(s.shapeFactors, nullptr);
  FigText t;
  EXPECT_EQ(t.ascent, 0);
  EXPECT_FALSE(t.texCallFailed);
  EXPECT_EQ(t.cachedZoom, 0.0f);
  FigCompound c;
  // A new compound already has its member list, empty but not null, so members can be appended at
  // once. The assertion stops the test before the next line would dereference null.
  ASSERT_NE(c.members, nullptr);
  EXPECT_TRUE(c.members->isEmpty());
  FigPic pic;
  EXPECT_EQ(pic.pixmap, nullptr);
  EXPECT_EQ(pic.imageWidth, 0);
}

TEST(FigPathAccess, GetPointAndIndex) {
  std::unique_ptr<FigLine> l(makeLine(1, 1, {{0, 0}, {10, 0}, {20, 5}}));
  struct Case {
    int index;
    int x; // -1: expect null
  } cases[] = {{-1, -1}, {-7, -1}, {0, 0}, {1, 10}, {2, 20}, {3, -1}, {100, -1}};
  for (const Case &c : cases) {
    FigPoint *p = l->getPoint(c.index);
    // A negative x can mark the null cases because no point of this line has a negative
    // coordinate.
    if (c.x < 0) {
      EXPECT_EQ(p, nullptr) << c.index;
    } else {
      ASSERT_NE(p, nullptr) << c.index;
      EXPECT_EQ(p->x, c.x);
      // getIndex undoes getPoint: index 1 gives the point at x = 10, and that point gives 1 again.
      EXPECT_EQ(l->getIndex(p), c.index);
    }
  }
  EXPECT_EQ(l->getNumPoints(), 3);

  std::unique_ptr<FigLine> other(makeLine(2, 1, {{0, 0}}));
  // The other line's point is also at (0, 0), like the first point here, yet it is not found:
  // points are matched by address, not by coordinates.
  EXPECT_EQ(l->getIndex(other->points), -1);
  EXPECT_EQ(l->getIndex(nullptr), -1);

  FigLine empty;
  EXPECT_EQ(empty.getPoint(0), nullptr);
  EXPECT_EQ(empty.getNumPoints(), 0);
  EXPECT_EQ(empty.getIndex(l->points), -1);
}

TEST(FigPathAccess, FindPredecessor) {
  std::unique_ptr<FigLine> l(makeLine(1, 1, {{0, 0}, {10, 0}, {20, 5}}));
  std::unique_ptr<FigLine> other(makeLine(2, 1, {{0, 0}}));
  // The first point has no predecessor, so the result is null. A point of another chain gives null
  // too, and a caller can't tell the two cases apart by the result.
  EXPECT_EQ(l->findPredecessor(l->getPoint(0)), nullptr);
  EXPECT_EQ(l->findPredecessor(l->getPoint(2)), l->getPoint(1));
  // Null stands for the end of the chain: the point whose successor is null is the last one, here
  // (20, 5).
  EXPECT_EQ(l->findPredecessor(nullptr), l->getPoint(2));
  EXPECT_EQ(l->findPredecessor(other->points), nullptr);
}

TEST(FigLineBox, CornersOfAClosedBox) {
  // Chain: upper-left, upper-right, lower-right, lower-left, upper-left again.
  std::unique_ptr<FigLine> box(makeBox(1, 0, 0, 100, 50));
  // The closing point has the same coordinates as point 0. The corner is the first of the two,
  // which matters to code that compares or relinks pointers.
  EXPECT_EQ(box->getUpperLeft(), box->getPoint(0));
  EXPECT_EQ(box->getUpperRight(), box->getPoint(1));
  EXPECT_EQ(box->getLowerRight(), box->getPoint(2));
  EXPECT_EQ(box->getLowerLeft(), box->getPoint(3));
  EXPECT_EQ(box->getWidth(), 100);
  EXPECT_EQ(box->getHeight(), 50);

  // Started at another corner, the corners are still found by position.
  std::unique_ptr<FigLine> rotated(
      makeLine(2, 2, {{100, 50}, {0, 50}, {0, 0}, {100, 0}, {100, 50}}));
  // Y grows downwards, so (0, 0) at index 2 is the upper left and (100, 50) the lower right. The
  // latter stands at indices 0 and 4, and index 0 is returned.
  EXPECT_EQ(rotated->getUpperLeft(), rotated->getPoint(2));
  EXPECT_EQ(rotated->getLowerRight(), rotated->getPoint(0));
  EXPECT_EQ(rotated->getLowerLeft(), rotated->getPoint(1));
  EXPECT_EQ(rotated->getUpperRight(), rotated->getPoint(3));

  FigLine empty;
  EXPECT_EQ(empty.getUpperLeft(), nullptr);
  EXPECT_EQ(empty.getLowerRight(), nullptr);
}

// The expected values equal the smaller coordinate plus half the extent, with that half truncated:
// -5 + 5/2 = -3, -5 + 11/2 = 0 and 10 + 11/2 = 15. A box without extent has its centre on its
// corner.
TEST(FigLineBox, CentreTruncatesTowardZero) {
  struct Case {
    int x0, y0, x1, y1, cx, cy;
  } cases[] = {
      {0, 0, 5, 5, 2, 2},
      {-5, -5, 0, 0, -3, -3},
      {-5, 10, 6, 21, 0, 15},
      {7, 7, 7, 7, 7, 7},
  };
  for (const Case &c : cases) {
    std::unique_ptr<FigLine> box(makeBox(1, c.x0, c.y0, c.x1, c.y1));
    EXPECT_EQ(box->getCenterX(), c.cx) << c.x0 << ".." << c.x1;
    EXPECT_EQ(box->getCenterY(), c.cy) << c.y0 << ".." << c.y1;
  }
}

TEST(FigSplineAccess, ShapeFactors) {
  std::unique_ptr<FigSpline> s(makeSpline(1, 4, {{0, 0}, {10, 10}, {20, 0}}));
  // The value -0.5 has an exact binary form, so it can be compared for equality below.
  s->getShapeFactor(1)->value = -0.5;
  // There is one factor for each point, so with three points the valid indices are 0 to 2; both
  // neighbours of that range give null.
  EXPECT_EQ(s->getShapeFactor(-1), nullptr);
  EXPECT_EQ(s->getShapeFactor(3), nullptr);
  ASSERT_NE(s->getShapeFactor(1), nullptr);
  EXPECT_EQ(s->getShapeFactor(1)->value, -0.5);
  FigSpline empty;
  EXPECT_EQ(empty.getShapeFactor(0), nullptr);
}

// ---- clones

void fillBase(FigObject *o) {
  // Each value differs from the one the constructor sets, so a field that clone forgets shows up
  // as a default. The id is overwritten as well; tests that need a particular id set it again
  // after this call.
  o->tagged = true;
  o->marked = 2;
  o->ignore = true;
  o->convertedFromSubType = 3;
  o->id = 77;
  o->subType = 1;
  o->lineStyle = 2;
  o->thickness = 3;
  o->penColor = 4;
  o->fillColor = 5;
  o->areaFill = 20;
  o->depth = 50;
  o->penStyle = 0;
  o->styleVal = 4.5f;
  o->comment = "note";
}

// The two arrows differ in all five fields, so a mix-up of forward and backward is noticed. The
// pointers are overwritten without freeing what they held, so call this on an object without
// arrows; the object then owns the new ones.
void addArrows(FigObject *o) {
  o->forwardArrow = new FigArrow{1, 1, 1.0f, 60.0f, 120.0f};
  o->backwardArrow = new FigArrow{2, 0, 2.0f, 30.0f, 45.0f};
}

// The ignore flag and convertedFromSubType are left out because the kinds treat them differently:
// an ellipse copies both, a text does not keep the latter. Arrows are left out too and need
// expectCopiedArrow.
void expectSameBase(const FigObject *a, const FigObject *b) {
  EXPECT_EQ(a->objectType, b->objectType);
  EXPECT_EQ(a->tagged, b->tagged);
  EXPECT_EQ(a->marked, b->marked);
  EXPECT_EQ(a->id, b->id);
  EXPECT_EQ(a->subType, b->subType);
  EXPECT_EQ(a->lineStyle, b->lineStyle);
  EXPECT_EQ(a->thickness, b->thickness);
  EXPECT_EQ(a->penColor, b->penColor);
  EXPECT_EQ(a->fillColor, b->fillColor);
  EXPECT_EQ(a->areaFill, b->areaFill);
  EXPECT_EQ(a->depth, b->depth);
  EXPECT_EQ(a->penStyle, b->penStyle);
  EXPECT_EQ(a->styleVal, b->styleVal);
  EXPECT_EQ(a->comment, b->comment);
}

// A failed ASSERT leaves just this helper, and the calling test carries on. The pointers must
// differ because each object deletes its own arrows, so a shared one would be deleted twice.
void expectCopiedArrow(const FigArrow *src, const FigArrow *copy) {
  ASSERT_NE(copy, nullptr);
  EXPECT_NE(copy, src);
  EXPECT_EQ(copy->type, src->type);
  EXPECT_EQ(copy->style, src->style);
  EXPECT_EQ(copy->thickness, src->thickness);
  EXPECT_EQ(copy->width, src->width);
  EXPECT_EQ(copy->height, src->height);
}

TEST(Clone, BaseClassGivesNull) {
  // A kind that does not define its own clone inherits this null result, so a new kind has to
  // supply one before it can be copied.
  FigObject base;
  EXPECT_EQ(base.clone(), nullptr);
}

TEST(Clone, EllipseCopiesEveryField) {
  std::unique_ptr<FigEllipse> e(makeEllipse(1, 100, 200, 30, 40));
  fillBase(e.get());
  e->angle = 0.5f;
  e->direction = 0;
  std::unique_ptr<FigEllipse> c(static_cast<FigEllipse *>(e->clone()));
  ASSERT_NE(c, nullptr);
  expectSameBase(e.get(), c.get());
  EXPECT_EQ(c->ignore, true);
  EXPECT_EQ(c->convertedFromSubType, 3);
  EXPECT_EQ(c->angle, 0.5f);
  EXPECT_EQ(c->direction, 0);
  EXPECT_EQ(c->center.x, 100);
  EXPECT_EQ(c->radii.y, 40);
  // The end point lies one horizontal radius right of the centre: 100 + 30 = 130.
  EXPECT_EQ(c->end.x, 130);
  // The source is destroyed first, so the next line reads data that belongs to the copy alone.
  e.reset();
  EXPECT_EQ(c->start.y, 200);
}

TEST(Clone, ArcCopiesArrowsIntoNewRecords) {
  std::unique_ptr<FigArc> a(makeArc(3));
  fillBase(a.get());
  addArrows(a.get());
  a->capStyle = 2;
  a->direction = 1;
  std::unique_ptr<FigArc> c(static_cast<FigArc *>(a->clone()));
  expectSameBase(a.get(), c.get());
  expectCopiedArrow(a->forwardArrow, c->forwardArrow);
  expectCopiedArrow(a->backwardArrow, c->backwardArrow);
  EXPECT_EQ(c->capStyle, 2);
  EXPECT_EQ(c->direction, 1);
  EXPECT_EQ(c->centerX, 100.0f);
  EXPECT_EQ(c->point[2].x, 200);
  // The source takes its arrows with it; had the copy shared them, the next line would read freed
  // memory.
  a.reset();
  EXPECT_EQ(c->forwardArrow->height, 120.0f);
}

TEST(Clone, LineCopiesChainLinksAndPicture) {
  // The target is declared first and therefore destroyed last, after the lines whose links point
  // to its corners.
  std::unique_ptr<FigLine> target(makeBox(10, 0, 0, 100, 100));
  std::unique_ptr<FigLine> l(makeLine(5, 1, {{200, 50}, {300, 50}, {300, 200}}));
  fillBase(l.get());
  l->id = 5;
  addArrows(l.get());
  l->capStyle = 1;
  l->joinStyle = 2;
  l->radius = 7;
  l->points->markerState = 3;
  l->points->owner = l.get();
  FigLink *link = linkTo(l->points, target.get(), target.get(), 1, 2);
  // Anchoring is switched on here so that the check on the copy can tell a dropped flag from one
  // that was never set.
  link->anchored = true;

  std::unique_ptr<FigLine> c(static_cast<FigLine *>(l->clone()));
  ASSERT_NE(c, nullptr);
  expectSameBase(l.get(), c.get());
  expectCopiedArrow(l->forwardArrow, c->forwardArrow);
  EXPECT_EQ(c->capStyle, 1);
  EXPECT_EQ(c->joinStyle, 2);
  EXPECT_EQ(c->radius, 7);
  ASSERT_EQ(c->getNumPoints(), 3);
  for (int i = 0; i < 3; i++) {
    EXPECT_NE(c->getPoint(i), l->getPoint(i));
    EXPECT_EQ(c->getPoint(i)->x, l->getPoint(i)->x);
    EXPECT_EQ(c->getPoint(i)->y, l->getPoint(i)->y);
  }
  EXPECT_EQ(c->points->markerState, 3);
  // The owner pointer is carried over unchanged: in the copy it still names the source line, not
  // the clone.
  EXPECT_EQ(c->points->owner, l.get());

  FigLink *cl = c->points->link;
  ASSERT_NE(cl, nullptr);
  EXPECT_NE(cl, link);
  EXPECT_EQ(cl->targetObjId, 10);
  // The link record is new and its source is rebound to the copy's own point. The target was not
  // cloned, so the two target pointers still lead to corners 1 and 2 of the original box.
  EXPECT_EQ(cl->srcPoint, c->points);
  EXPECT_EQ(cl->targetLeftPoint, target->getPoint(1));
  EXPECT_EQ(cl->targetRightPoint, target->getPoint(2));
  EXPECT_EQ(cl->targetLeftPointIdx, 1);
  EXPECT_EQ(cl->targetRightPointIdx, 2);
  // The anchored flag is not carried over: it is true in the source link and false in the new one.
  EXPECT_FALSE(cl->anchored);
  EXPECT_EQ(c->getPoint(1)->link, nullptr);

  // Here the copy goes first, to show that its destruction leaves the source's link record and
  // flag untouched.
  c.reset();
  ASSERT_EQ(l->points->link, link);
  EXPECT_EQ(link->srcPoint, l->points);
  EXPECT_TRUE(link->anchored);
}

TEST(Clone, LineLinkedToItselfFollowsTheCopy) {
  std::unique_ptr<FigLine> l(makeLine(5, 1, {{0, 0}, {100, 0}, {100, 100}, {50, 0}}));
  last_point(l->points)->link = nullptr;
  // The last point (50, 0) lies on the line's own first segment, from (0, 0) to (100, 0), and is
  // linked to points 0 and 1 of the same line.
  linkTo(last_point(l->points), l.get(), l.get(), 0, 1);
  std::unique_ptr<FigLine> c(static_cast<FigLine *>(l->clone()));
  FigLink *cl = last_point(c->points)->link;
  ASSERT_NE(cl, nullptr);
  // When target and source are the same line, the target pointers must move to the clone's points.
  // Left as they were, they would dangle once the source is deleted.
  EXPECT_EQ(cl->targetLeftPoint, c->getPoint(0));
  EXPECT_EQ(cl->targetRightPoint, c->getPoint(1));
}

TEST(Clone, PictureWithoutPixmapHasNoImageSize) {
  std::unique_ptr<FigLine> l(makeBox(1, 0, 0, 10, 10));
  l->subType = 5;
  l->pic = new FigPic;
  l->pic->fileName = "photo.png";
  l->pic->type = 2;
  l->pic->flipped = 1;
  // The source claims 640 x 480 but holds no pixmap. The clone takes its image size from the
  // pixmap's presence, so both values become 0, while the display size of 64 x 48 is kept.
  l->pic->imageWidth = 640;
  l->pic->imageHeight = 480;
  l->pic->rotation = 90;
  l->pic->displayWidth = 64;
  l->pic->displayHeight = 48;
  l->pic->pixmapFlipped = 1;
  std::unique_ptr<FigLine> c(static_cast<FigLine *>(l->clone()));
  ASSERT_NE(c->pic, nullptr);
  EXPECT_NE(c->pic, l->pic);
  EXPECT_EQ(c->pic->fileName, "photo.png");
  EXPECT_EQ(c->pic->type, 2);
  EXPECT_EQ(c->pic->flipped, 1);
  EXPECT_EQ(c->pic->rotation, 90);
  EXPECT_EQ(c->pic->displayWidth, 64);
  EXPECT_EQ(c->pic->displayHeight, 48);
  EXPECT_EQ(c->pic->pixmapFlipped, 1);
  EXPECT_EQ(c->pic->imageWidth, 0);
  EXPECT_EQ(c->pic->imageHeight, 0);
  EXPECT_EQ(c->pic->pixmap, nullptr);
}

TEST(Clone, PictureWithPixmapHoldsAnIndependentCopy) {
  std::unique_ptr<FigLine> l(makeBox(1, 0, 0, 10, 10));
  l->subType = 5;
  l->pic = new FigPic;
  l->pic->imageWidth = 4;
  l->pic->imageHeight = 3;
  // A QPixmap needs a running QGuiApplication. The red fill lets the test check the copied pixels
  // as well as the size.
  l->pic->pixmap = new QPixmap(4, 3);
  l->pic->pixmap->fill(Qt::red);
  std::unique_ptr<FigLine> c(static_cast<FigLine *>(l->clone()));
  ASSERT_NE(c->pic->pixmap, nullptr);
  EXPECT_NE(c->pic->pixmap, l->pic->pixmap);
  EXPECT_EQ(c->pic->imageWidth, 4);
  EXPECT_EQ(c->pic->imageHeight, 3);
  l.reset();
  EXPECT_EQ(c->pic->pixmap->size(), QSize(4, 3));
  EXPECT_EQ(c->pic->pixmap->toImage().pixelColor(1, 1), QColor(Qt::red));
}

TEST(Clone, SplineCopiesShapeFactors) {
  std::unique_ptr<FigSpline> s(makeSpline(8, 5, {{0, 0}, {10, 10}, {20, 0}}));
  fillBase(s.get());
  addArrows(s.get());
  s->capStyle = 2;
  // makeSpline gives this open curve the factors 0, 1, 0, as the checks below show. Changing the
  // last to -1 proves that the current values are copied, not built afresh.
  s->getShapeFactor(2)->value = -1.0;
  std::unique_ptr<FigSpline> c(static_cast<FigSpline *>(s->clone()));
  expectSameBase(s.get(), c.get());
  expectCopiedArrow(s->backwardArrow, c->backwardArrow);
  EXPECT_EQ(c->capStyle, 2);
  EXPECT_EQ(c->getNumPoints(), 3);
  ASSERT_NE(c->shapeFactors, nullptr);
  EXPECT_NE(c->shapeFactors, s->shapeFactors);
  EXPECT_EQ(c->getShapeFactor(0)->value, 0.0);
  EXPECT_EQ(c->getShapeFactor(2)->value, -1.0);
  EXPECT_EQ(c->getShapeFactor(3), nullptr);
  s.reset();
  EXPECT_EQ(c->getShapeFactor(1)->value, 1.0);
}

TEST(Clone, TextKeepsItsImagesAsCopies) {
  std::unique_ptr<FigText> t(makeText(9, "E = mc^2", 10, 20));
  fillBase(t.get());
  t->font = 3;
  t->fontSize = 12;
  t->color = 4;
  t->angle = 1.5f;
  t->fontFlags = 2;
  t->length = 900;
  t->ascent = 120;
  t->descent = 30;
  t->width = 90;
  t->height = 14;
  t->cachedZoom = 1.5f;
  t->texCallFailed = true;
  for (int i = 0; i < 3; i++) {
    auto *pm = new QPixmap(2 + i, 2);
    pm->fill(Qt::blue);
    // Each of the three caches gets one image with its own key and width: key 120 is 2 pixels
    // wide, 121 is 3 and 122 is 4, so swapped caches would be noticed.
    t->images[i].insert(120 + i, pm);
  }
  std::unique_ptr<FigText> c(static_cast<FigText *>(t->clone()));
  expectSameBase(t.get(), c.get());
  // fillBase set this field to 3, but a text's clone leaves it at its default, unlike an
  // ellipse's.
  EXPECT_EQ(c->convertedFromSubType, -1);
  EXPECT_EQ(c->forwardArrow, nullptr);
  EXPECT_EQ(c->font, 3);
  EXPECT_EQ(c->fontSize, 12);
  EXPECT_EQ(c->color, 4);
  EXPECT_EQ(c->angle, 1.5f);
  EXPECT_EQ(c->fontFlags, 2);
  EXPECT_EQ(c->length, 900);
  EXPECT_EQ(c->ascent, 120);
  EXPECT_EQ(c->descent, 30);
  EXPECT_EQ(c->x, 10);
  EXPECT_EQ(c->y, 20);
  EXPECT_EQ(c->text, "E = mc^2");
  EXPECT_EQ(c->width, 90);
  EXPECT_EQ(c->height, 14);
  EXPECT_EQ(c->cachedZoom, 1.5f);
  EXPECT_TRUE(c->texCallFailed);
  for (int i = 0; i < 3; i++) {
    ASSERT_TRUE(c->images[i].contains(120 + i)) << i;
    EXPECT_NE(c->images[i].value(120 + i), t->images[i].value(120 + i));
  }
  t.reset();
  // With the source and its pixmaps gone, the copy's third cache still holds its image, 2 + 2 = 4
  // pixels wide.
  EXPECT_EQ(c->images[2].value(122)->width(), 4);
  // The images can be dropped ahead of the destructor, which then runs on empty caches.
  c->disposeImages();
  for (const auto &cache : c->images)
    EXPECT_TRUE(cache.isEmpty());
}

TEST(Clone, CompoundClonesMembersWithDefaultAttributes) {
  // The tree is compound 1 with box 2 and compound 3, the latter with text 4 and ellipse 5. The
  // outer compound owns the inner one, so the raw pointer must not be deleted here.
  auto *inner = makeCompound(3, {makeText(4, "x", 0, 0), makeEllipse(5, 0, 0, 1, 1)});
  std::unique_ptr<FigCompound> c(makeCompound(1, {makeBox(2, 0, 0, 10, 10), inner}));
  fillBase(c.get());
  c->id = 1;
  c->upperLeft = FigPoint(-1, -2);
  c->lowerRight = FigPoint(11, 12);
  std::unique_ptr<FigCompound> k(static_cast<FigCompound *>(c->clone()));
  EXPECT_EQ(k->id, 1);
  EXPECT_EQ(k->comment, "note");
  EXPECT_TRUE(k->tagged);
  EXPECT_EQ(k->marked, 2);
  // A compound's clone keeps the id, comment, tag, mark and bounds. The ignore flag, depth,
  // colours and converted subtype return to their defaults, although fillBase had set them.
  EXPECT_FALSE(k->ignore);
  EXPECT_EQ(k->depth, 0);
  EXPECT_EQ(k->penColor, 0);
  EXPECT_EQ(k->fillColor, -1);
  EXPECT_EQ(k->convertedFromSubType, -1);
  EXPECT_EQ(k->upperLeft.x, -1);
  EXPECT_EQ(k->lowerRight.y, 12);
  ASSERT_NE(k->members, c->members);
  ASSERT_EQ(k->members->size(), 2);
  // Members keep their order and their ids, so original and clone share the same ids until someone
  // renumbers them.
  EXPECT_EQ(k->members->at(0)->id, 2);
  EXPECT_NE(k->members->at(0), c->members->at(0));
  auto *kInner = static_cast<FigCompound *>(k->members->at(1));
  ASSERT_EQ(kInner->objectType, 6);
  // Nested lists are cloned as well. If the two compounds shared one, deleting the clone below
  // would destroy the original's members.
  EXPECT_NE(kInner->members, inner->members);
  EXPECT_EQ(kInner->members->at(0)->id, 4);
  EXPECT_EQ(kInner->members->at(1)->id, 5);
  k.reset();
  EXPECT_EQ(c->members->size(), 2);
  EXPECT_EQ(inner->members->at(1)->id, 5);
}

// ---- point copies and chains

TEST(FigPointCopy, CopiesLinkButNotSuccessor) {
  FigPoint a(3, 4);
  a.markerState = 3;
  FigPoint follower(0, 0);
  a.next = &follower;
  a.link = new FigLink(12, &a);
  a.link->targetLeftPointIdx = 2;
  // Copy construction leaves the new point outside any chain, since a second point with the same
  // successor would give that successor two predecessors. The link is duplicated and its source
  // set to the new point.
  FigPoint b(a);
  EXPECT_EQ(b.x, 3);
  EXPECT_EQ(b.markerState, 3);
  EXPECT_EQ(b.next, nullptr);
  ASSERT_NE(b.link, nullptr);
  EXPECT_NE(b.link, a.link);
  EXPECT_EQ(b.link->srcPoint, &b);
  EXPECT_EQ(b.link->targetLeftPointIdx, 2);

  FigPoint c(9, 9);
  FigPoint cNext(1, 1);
  c.next = &cNext;
  c.link = new FigLink(1, &c);
  // Assignment treats the chain differently from construction: the point stays in its own chain
  // and keeps cNext. Its link to object 1 gives way to a copy of the link to object 12.
  c = a;
  EXPECT_EQ(c.x, 3);
  EXPECT_EQ(c.next, &cNext);
  ASSERT_NE(c.link, nullptr);
  EXPECT_EQ(c.link->targetObjId, 12);
  EXPECT_EQ(c.link->srcPoint, &c);
  // The followers are local objects declared later than the points before them, so they are
  // destroyed earlier. Cutting the chains avoids pointers to destroyed points.
  a.next = nullptr;
  c.next = nullptr;
}

TEST(Chains, CopyPointsWithAndWithoutLinks) {
  FigPoint *chain = makeChain({{1, 2}, {3, 4}, {5, 6}});
  chain->next->markerState = 3;
  // The link sits on the middle point, so the copying has to handle it inside the chain and not
  // just at its head.
  chain->next->link = new FigLink(44, chain->next);
  chain->next->link->targetLeftPointIdx = 0;
  chain->next->link->targetRightPointIdx = 1;
  chain->next->link->anchored = true;

  for (bool withLinks : {false, true}) {
    FigPoint *copy = copy_points(chain, withLinks);
    ASSERT_EQ(num_points(copy), 3);
    FigPoint *mid = copy->next;
    EXPECT_EQ(mid->x, 3);
    EXPECT_EQ(mid->markerState, 3);
    if (withLinks) {
      ASSERT_NE(mid->link, nullptr);
      EXPECT_NE(mid->link, chain->next->link);
      EXPECT_EQ(mid->link->targetObjId, 44);
      EXPECT_EQ(mid->link->srcPoint, mid);
      EXPECT_EQ(mid->link->targetRightPointIdx, 1);
      // As with a cloned line, the target indices come along but the anchored flag does not.
      EXPECT_FALSE(mid->link->anchored);
    } else {
      EXPECT_EQ(mid->link, nullptr);
    }
    free_points(copy);
  }
  free_points(chain);
  // Null counts as an empty chain, so callers need no check before freeing.
  free_points(nullptr);
}

TEST(Chains, CopyShapeFactors) {
  // The last node omits its successor, which then is null and ends the list. All three values have
  // exact binary forms.
  FigShapeFactor *a = new FigShapeFactor{0.0, new FigShapeFactor{-1.0, new FigShapeFactor{1.0}}};
  FigShapeFactor *b = copy_sfactors(a);
  ASSERT_NE(b, nullptr);
  EXPECT_NE(b, a);
  EXPECT_EQ(b->next->value, -1.0);
  EXPECT_EQ(b->next->next->value, 1.0);
  EXPECT_EQ(b->next->next->next, nullptr);
  free_sfactors(a);
  free_sfactors(b);
  free_sfactors(nullptr);
}

TEST(Destruction, EveryKindFreesWhatItOwns) {
  // Checked by the leak detector: arrows, chains, links, factors, picture,
  // images and nested members all go with their object.
  std::unique_ptr<FigLine> target(makeBox(1, 0, 0, 10, 10));
  FigObject *objects[] = {
      makeEllipse(1, 0, 0, 5, 5),
      makeArc(2),
      makeLine(3, 1, {{0, 0}, {5, 5}}),
      makeSpline(4, 0, {{0, 0}, {1, 1}, {2, 0}}),
      makeText(5, "t", 0, 0),
      makeCompound(6, {makeText(7, "u", 0, 0), makeCompound(8, {makeArc(9)})}),
  };
  // The indices refer to the order of the array above: 1 is the arc, 2 the line and 3 the spline.
  // The casts further down depend on that order too.
  addArrows(objects[1]);
  addArrows(objects[2]);
  addArrows(objects[3]);
  auto *line = static_cast<FigLine *>(objects[2]);
  // The link points to the target without owning it: the box has its own unique_ptr and is
  // destroyed after the line.
  linkTo(line->points, target.get(), target.get(), 0, 1);
  line->pic = new FigPic;
  line->pic->pixmap = new QPixmap(2, 2);
  static_cast<FigText *>(objects[4])->images[1].insert(80, new QPixmap(1, 1));
  for (FigObject *o : objects)
    delete o;
  // No expectation is checked here, so without a leak detector this test can fail only by
  // crashing, for example on a double delete.
  SUCCEED();
}

} // namespace

} // namespace TRAZEL_UNITY_ID
