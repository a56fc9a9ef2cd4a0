// Object painting into an image: the kinds' special cases, paint modes of
// inactive depths and of an opened compound, and thumbnails.
#include "Builders.h"
#include "render_canvas.h"

#include "model/FigContext.h"
#include "model/settings.h"
#include "model/w_layers.h"
#include "render/font.h"
#include "render/paintMode.h"
#include "render/textSprites.h"
#include "render/u_draw.h"
#include "render/u_redraw.h"

#include <QPixmap>
#include <functional>
#include <gtest/gtest.h>

namespace TRAZEL_UNITY_ID {

using namespace testsupport;
using rendertest::Canvas;
using rendertest::inkBox;
using rendertest::inkRuns;

namespace {

bool isWhite(QRgb c) {
  return (c & 0xffffff) == 0xffffff;
}

// Adds obj to the drawing with its depth counted, so the redraw visits it.
void addToDrawing(CFigContext &ctx, FigObject *obj) {
  list_add(&ctx, &ctx.drawing.objects, obj);
}

QImage paintAlone(FigObject *obj, float ppi, float zoom, int size = 200) {
  Canvas canvas(size, size);
  canvas.ctx.pixPerInchX = canvas.ctx.pixPerInchY = ppi;
  canvas.ctx.zoom = zoom;
  obj->draw(&canvas.ctx);
  return canvas.finish().copy();
}

} // namespace

// A rounded box whose radius shows as 2 pixels or less is a plain box; at
// zoom 2 it gets rounded corners.
TEST(PaintObjects, RoundedBoxRadiusFollowsZoom) {
  std::unique_ptr<FigLine> box(makeBox(1, 150, 150, 1350, 1350));
  box->subType = 4;
  box->radius = 2;
  box->thickness = 1;
  const QImage zoom1 = paintAlone(box.get(), 80.0f, 1.0f);
  EXPECT_FALSE(isWhite(zoom1.pixel(10, 10))) << "square corner at zoom 1";
  const QImage zoom2 = paintAlone(box.get(), 80.0f, 2.0f);
  EXPECT_TRUE(isWhite(zoom2.pixel(20, 20))) << "rounded corner at zoom 2";
  EXPECT_FALSE(isWhite(zoom2.pixel(100, 20))) << "top edge at zoom 2";
}

// The corner radius is a length in 1/80 inch: at 160 pixels per inch and
// zoom 1 the box must look exactly as at 80 pixels per inch and zoom 2.
TEST(PaintObjects, RoundedBoxRadiusScalesWithResolution) {
  for (int radius : {2, 5, 10}) {
    std::unique_ptr<FigLine> box(makeBox(1, 150, 150, 1200, 900));
    box->subType = 4;
    box->radius = radius;
    box->thickness = 2;
    const QImage hiRes = paintAlone(box.get(), 160.0f, 1.0f);
    const QImage zoomed = paintAlone(box.get(), 80.0f, 2.0f);
    EXPECT_EQ(hiRes, zoomed) << "radius " << radius;
    if (radius == 10) {
      EXPECT_TRUE(isWhite(hiRes.pixel(20, 20))) << "rounded corner";
    }
  }
}

// A single point: round cap gives a filled circle of the pen width, any
// other cap a square of that side.
TEST(PaintObjects, SinglePointLineCaps) {
  struct Case {
    int cap;
    int minRun, maxRun;
    bool cornerInk;
  };
  for (const Case &c : {Case{1, 8, 9, false}, Case{0, 8, 8, true}}) {
    std::unique_ptr<FigLine> dot(makeLine(1, 1, {{1500, 1500}}));
    dot->thickness = 8;
    dot->capStyle = c.cap;
    const QImage image = paintAlone(dot.get(), 80.0f, 1.0f);
    const QRect box = inkBox(image);
    ASSERT_FALSE(box.isNull()) << "cap " << c.cap;
    EXPECT_GE(box.width(), c.minRun) << "cap " << c.cap;
    EXPECT_LE(box.width(), c.maxRun) << "cap " << c.cap;
    EXPECT_EQ(box.width(), box.height()) << "cap " << c.cap;
    EXPECT_TRUE(box.contains(100, 100)) << "centred on the point, cap " << c.cap;
    EXPECT_EQ(!isWhite(image.pixel(box.topLeft())), c.cornerInk) << "cap " << c.cap;
  }
}

// Ellipse angles are painted in whole degrees.
TEST(PaintObjects, EllipseAngleRoundsToWholeDegrees) {
  auto paintAt = [](float angle) {
    std::unique_ptr<FigEllipse> e(makeEllipse(1, 1500, 1500, 1200, 450));
    e->thickness = 1;
    e->angle = angle;
    return paintAlone(e.get(), 80.0f, 1.0f);
  };
  const QImage flat = paintAt(0.0f);
  EXPECT_EQ(paintAt(0.008f), flat);
  EXPECT_NE(paintAt(0.01f), flat);
  EXPECT_EQ(paintAt(0.01f), paintAt(M_PI / 180.0f));
}

// A pie wedge fills the wedge; an open arc fills between the arc and its
// chord only.
TEST(PaintObjects, WedgeAndOpenArcFills) {
  // The chord of this arc lies well above its centre: the region below the
  // chord belongs to the wedge only.
  for (int subType : {1, 0}) {
    std::unique_ptr<FigArc> arc(new FigArc);
    arc->subType = subType;
    arc->direction = 0;
    arc->point[0] = FigPoint(660, 960);
    arc->point[1] = FigPoint(1500, 600);
    arc->point[2] = FigPoint(2340, 960);
    arc->centerX = 1500.0f;
    arc->centerY = 1500.0f;
    arc->thickness = 1;
    arc->fillColor = 0;
    arc->areaFill = 20;
    const QImage image = paintAlone(arc.get(), 80.0f, 1.0f);
    EXPECT_FALSE(isWhite(image.pixel(100, 50))) << "between arc and chord, subtype " << subType;
    EXPECT_EQ(isWhite(image.pixel(100, 85)), subType == 0)
        << "below the chord, subtype " << subType;
  }
}

// Objects on a switched-off depth are painted in the document's paint mode;
// hidden mode leaves them out.
TEST(PaintObjects, InactiveDepthPaintModes) {
  struct Case {
    int paintMode;
    bool painted;
  };
  for (const Case &c :
       {Case{PaintDimmed, true}, Case{PaintGrayed, true}, Case{PaintHidden, false}}) {
    Canvas canvas(100, 100);
    canvas.ctx.showMargin = false;
    canvas.ctx.gridOn = false;
    FigLine *line = makeLine(1, 1, {{150, 750}, {1350, 750}});
    line->thickness = 4;
    line->depth = 50;
    addToDrawing(canvas.ctx, line);
    canvas.ctx.activeLayers[50] = false;
    canvas.ctx.paintMode = c.paintMode;
    redisplay_canvas(&canvas.ctx, 0, 0, 99, 99);
    const QRgb px = canvas.at(50, 50);
    EXPECT_EQ(!isWhite(px), c.painted) << "mode " << c.paintMode;
    if (c.painted) {
      EXPECT_NE(px & 0xffffff, 0u) << "not plain black in mode " << c.paintMode;
    }
  }
}

// With a compound opened and the compound edit view mode hidden, objects
// outside the compound are not painted, its members are.
TEST(PaintObjects, HiddenOutsideOpenedCompound) {
  const int saved = otherPreferencesData.compoundEditViewMode;
  otherPreferencesData.compoundEditViewMode = PaintHidden;
  Canvas canvas(100, 100);
  canvas.ctx.showMargin = false;
  canvas.ctx.gridOn = false;
  FigLine *outside = makeLine(1, 1, {{150, 300}, {1350, 300}});
  outside->thickness = 2;
  FigLine *member = makeLine(2, 1, {{150, 1200}, {1350, 1200}});
  member->thickness = 2;
  FigCompound *compound = makeCompound(3, {member});
  addToDrawing(canvas.ctx, outside);
  addToDrawing(canvas.ctx, compound);
  canvas.ctx.workingRoot = compound->members;
  redisplay_canvas(&canvas.ctx, 0, 0, 99, 99);
  EXPECT_TRUE(isWhite(canvas.at(50, 20)));
  EXPECT_FALSE(isWhite(canvas.at(50, 80)));
  canvas.ctx.workingRoot = nullptr;
  otherPreferencesData.compoundEditViewMode = saved;
}

TEST(PaintObjects, ThumbnailZoom) {
  EXPECT_FLOAT_EQ(thumbnailZoom(160, 80, 321, 161), 2.0f);
  EXPECT_FLOAT_EQ(thumbnailZoom(80, 160, 321, 161), 1.0f);
  // Empty or sub-pixel drawings never divide by zero.
  EXPECT_FLOAT_EQ(thumbnailZoom(0, 0, 101, 101), 100.0f);
  EXPECT_EQ(thumbnailZoom(10, 10, 1, 1), 0.0f);
}

// The thumbnail example: a 2400 x 1200 drawing fills a 321 x 161 pixmap at
// zoom 2; zoom and painter are the context's own again afterwards.
TEST(PaintObjects, ThumbnailPaintsAndRestores) {
  Canvas canvas(10, 10);
  canvas.ctx.zoom = 1.5f;
  // No outline, so the bounds are the box itself.
  FigLine *box = makeBox(1, 0, 0, 2400, 1200);
  box->thickness = 0;
  box->fillColor = 0;
  box->areaFill = 20;
  addToDrawing(canvas.ctx, box);
  QPixmap pixmap(321, 161);
  pixmap.fill(Qt::white);
  QPainter *before = canvas.ctx.painter;
  createFIGBitmap(&canvas.ctx, &pixmap, 321, 161);
  EXPECT_EQ(canvas.ctx.zoom, 1.5f);
  EXPECT_EQ(canvas.ctx.painter, before);
  const QRect ink = inkBox(pixmap.toImage());
  ASSERT_FALSE(ink.isNull());
  EXPECT_LE(std::abs(ink.right() - 320), 1);
  EXPECT_LE(std::abs(ink.bottom() - 160), 1);
}

// An empty drawing and a single point leave the pixmap blank or paint the
// point, without dividing by zero.
TEST(PaintObjects, ThumbnailOfEmptyAndTinyDrawings) {
  Canvas canvas(10, 10);
  QPixmap pixmap(50, 50);
  pixmap.fill(Qt::white);
  createFIGBitmap(&canvas.ctx, &pixmap, 50, 50);
  EXPECT_TRUE(inkBox(pixmap.toImage()).isNull());
  FigLine *dot = makeLine(1, 1, {{0, 0}});
  dot->thickness = 1;
  addToDrawing(canvas.ctx, dot);
  createFIGBitmap(&canvas.ctx, &pixmap, 50, 50);
  EXPECT_EQ(canvas.ctx.zoom, 1.0f);
  EXPECT_FALSE(inkBox(pixmap.toImage()).isNull());
}

// A rounded box with no outline still fills.
TEST(PaintObjects, RoundedBoxFillWithoutOutline) {
  std::unique_ptr<FigLine> box(makeBox(1, 150, 150, 1350, 1350));
  box->subType = 4;
  box->radius = 10;
  box->thickness = 0;
  box->fillColor = 1;
  box->areaFill = 20;
  const QImage image = paintAlone(box.get(), 80.0f, 1.0f);
  EXPECT_EQ(image.pixel(50, 50) & 0xffffff, 0x0000ffu);
  EXPECT_TRUE(isWhite(image.pixel(11, 11)));
}

// Painting without a painter does nothing and does not crash.
TEST(PaintObjects, NoPainterPaintsNothing) {
  CFigContext ctx;
  std::unique_ptr<FigLine> box(makeBox(1, 0, 0, 600, 600));
  box->draw(&ctx);
  redisplay_canvas(&ctx, 0, 0, 10, 10);
  redisplay_objects(&ctx);
  SUCCEED();
}

namespace {

FigArrow *head() {
  auto *a = new FigArrow;
  a->type = 1;
  a->style = 1;
  a->thickness = 1.0f;
  a->width = 120.0f;
  a->height = 240.0f;
  return a;
}

template <typename T> QImage paintWithHeads(T *obj, bool heads, bool *clipAfter) {
  if (heads) {
    obj->forwardArrow = head();
    obj->backwardArrow = head();
  }
  Canvas canvas(200, 200);
  obj->draw(&canvas.ctx);
  *clipAfter = canvas.painter->hasClipping();
  delete obj->forwardArrow;
  delete obj->backwardArrow;
  obj->forwardArrow = obj->backwardArrow = nullptr;
  return canvas.finish().copy();
}

} // namespace

// Heads are painted on polylines, boxes, splines and open arcs; pictures,
// rounded boxes and pie wedges paint none. The painter clips after as
// little as before.
TEST(PaintObjects, ArrowheadsByKind) {
  struct Case {
    const char *name;
    std::function<FigObject *()> make;
    bool showsHeads;
  };
  auto arc = [](int subType) {
    auto *a = new FigArc;
    a->subType = subType;
    a->direction = 0;
    a->point[0] = FigPoint(600, 1500);
    a->point[1] = FigPoint(1500, 600);
    a->point[2] = FigPoint(2400, 1500);
    a->centerX = 1500.0f;
    a->centerY = 1500.0f;
    return a;
  };
  const Case cases[] = {
      {"polyline",
       [] {
         return makeLine(1, 1, {{300, 1500}, {2700, 1500}});
       },
       true},
      {"box", [] { return makeBox(1, 300, 300, 2700, 2700); }, true},
      {"rounded box",
       [] {
         FigLine *b = makeBox(1, 300, 300, 2700, 2700);
         b->subType = 4;
         b->radius = 10;
         return b;
       },
       false},
      {"spline",
       [] {
         return makeSpline(1, 0, {{300, 1500}, {1500, 600}, {2700, 1500}});
       },
       true},
      {"open arc", [arc] { return arc(0); }, true},
      {"pie wedge", [arc] { return arc(1); }, false},
  };
  for (const Case &c : cases) {
    std::unique_ptr<FigObject> obj(c.make());
    obj->thickness = 3;
    bool clipWithout = true, clipWith = true;
    const QImage without = paintWithHeads(obj.get(), false, &clipWithout);
    const QImage with = paintWithHeads(obj.get(), true, &clipWith);
    EXPECT_EQ(with != without, c.showsHeads) << c.name;
    EXPECT_FALSE(clipWith) << c.name;
    EXPECT_FALSE(clipWithout) << c.name;
  }
}

// Pictures that did not load show their file names; each name keeps its
// image across repaints, however many such pictures a canvas shows, and
// looks as a name made afresh looks.
TEST(PaintObjects, NamesOfPicturesNotLoadedKeepTheirImages) {
  installFontSubstitutions();
  std::vector<std::unique_ptr<FigLine>> boxes;
  for (int i = 0; i < 3; ++i) {
    boxes.emplace_back(makeBox(i + 1, 150 + 2400 * i, 150, 2250 + 2400 * i, 1000));
    boxes.back()->subType = T_PICTURE;
    boxes.back()->thickness = 1;
    boxes.back()->pic = new FigPic;
    boxes.back()->pic->fileName = QStringLiteral("gone/missing-%1.png").arg(i);
  }
  auto paintAll = [&boxes](int repeats) {
    Canvas canvas(500, 80, true);
    for (int r = 0; r < repeats; ++r) {
      canvas.painter->fillRect(canvas.image.rect(), Qt::white);
      for (auto &box : boxes)
        box->draw(&canvas.ctx);
    }
    return canvas.finish().copy();
  };
  setTextSpritesEnabled(false);
  const QImage direct = paintAll(1);
  setTextSpritesEnabled(true);
  const QImage copied = paintAll(3);
  EXPECT_EQ(keptTextSpriteCount(), qsizetype(boxes.size()));
  int level = 0;
  for (int y = 0; y < direct.height(); ++y)
    for (int x = 0; x < direct.width(); ++x) {
      const QRgb p = direct.pixel(x, y), q = copied.pixel(x, y);
      level = std::max({level, std::abs(qRed(p) - qRed(q)), std::abs(qGreen(p) - qGreen(q)),
                        std::abs(qBlue(p) - qBlue(q))});
    }
  EXPECT_LE(level, 1);
  EXPECT_TRUE(inkBox(direct).isValid());
}

} // namespace TRAZEL_UNITY_ID
