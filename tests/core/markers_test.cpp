// Point markers: the marker images sit on the FIG points of each object kind
// as the screen conversion places them; the centre cross inverts.
#include "Builders.h"
#include "render_canvas.h"

#include "model/FigContext.h"
#include "model/w_layers.h"
#include "render/gfx_lowlevel.h"
#include "render/markers.h"
#include "render/u_redraw.h"

#include <QPainter>
#include <QPixmap>
#include <QRegion>
#include <gtest/gtest.h>
#include <memory>

namespace TRAZEL_UNITY_ID {

using namespace testsupport;
using rendertest::Canvas;

namespace {

struct Expected {
  int x, y;
  QPixmap **image;
};

// The image the markers of `expected` make on a white canvas of ctx's view.
QImage expectedMarkers(CFigContext &ctx, int w, int h, const std::vector<Expected> &expected) {
  createMarkers();
  QImage image(w, h, QImage::Format_RGB32);
  image.fill(Qt::white);
  QPainter painter(&image);
  for (const Expected &e : expected) {
    const QPoint p = toScreen(&ctx, e.x, e.y);
    painter.drawPixmap(p.x() - 2, p.y() - 2, **e.image);
  }
  return image;
}

QImage markersOf(FigObject *obj, float zoom = 1.0f) {
  Canvas canvas(200, 200);
  canvas.ctx.zoom = zoom;
  canvas.ctx.shiftX = -20;
  canvas.ctx.shiftY = -10;
  showPointMarker(&canvas.ctx, obj);
  return canvas.finish().copy();
}

QImage expectedOf(const std::vector<Expected> &expected, float zoom = 1.0f) {
  CFigContext ctx;
  ctx.pixPerInchX = ctx.pixPerInchY = 80.0f;
  ctx.zoom = zoom;
  ctx.shiftX = -20;
  ctx.shiftY = -10;
  return expectedMarkers(ctx, 200, 200, expected);
}

} // namespace

TEST(Markers, ImageCornerAtConvertedPoint) {
  Canvas canvas(100, 100);
  destroyMarkers(); // drawing loads them again
  showMarker(&canvas.ctx, 1200, 1200);
  const QImage &image = canvas.finish();
  EXPECT_NE(image.pixel(78, 78) & 0xffffff, 0xffffffu);
  EXPECT_EQ(image.pixel(77, 78) & 0xffffff, 0xffffffu);
  EXPECT_EQ(image.pixel(78, 77) & 0xffffff, 0xffffffu);
  EXPECT_EQ(dotMarkerSmallNormalBitmap->width(), 4);
  EXPECT_EQ(dotMarkerSmallTaggedBitmap->width(), 5);
  EXPECT_EQ(dotMarkerCompoundSmallNormalBitmap->height(), 5);
}

TEST(Markers, EachKindMarksItsPoints) {
  createMarkers();
  QPixmap **normal = &dotMarkerSmallNormalBitmap;
  QPixmap **tagged = &dotMarkerSmallTaggedBitmap;

  std::unique_ptr<FigLine> polyline(makeLine(1, 1, {{300, 300}, {900, 600}, {1500, 300}}));
  EXPECT_EQ(markersOf(polyline.get()),
            expectedOf({{900, 600, normal}, {1500, 300, normal}, {300, 300, normal}}));
  EXPECT_EQ(polyline->marked, 1);

  // A closed polygon marks its repeated first point once.
  std::unique_ptr<FigLine> polygon(
      makeLine(2, 3, {{300, 300}, {1500, 300}, {900, 1200}, {300, 300}}));
  polygon->tagged = true;
  EXPECT_EQ(markersOf(polygon.get()),
            expectedOf({{1500, 300, tagged}, {900, 1200, tagged}, {300, 300, tagged}}));
  EXPECT_EQ(polygon->marked, 2);

  // Selected point and linked point images.
  std::unique_ptr<FigLine> target(makeBox(9, 0, 0, 600, 600));
  std::unique_ptr<FigLine> edited(makeLine(3, 1, {{300, 300}, {900, 600}, {1500, 300}}));
  edited->getPoint(2)->markerState = 3;
  linkTo(edited->points, target.get(), target.get(), 0, 1);
  EXPECT_EQ(markersOf(edited.get()), expectedOf({{900, 600, normal},
                                                 {1500, 300, &dotMarkerSmallTaggedBitmap2},
                                                 {300, 300, &dotMarkerSmallLinkedBitmap}}));

  std::unique_ptr<FigSpline> spline(makeSpline(4, 0, {{300, 900}, {900, 300}, {1500, 900}}));
  EXPECT_EQ(markersOf(spline.get()),
            expectedOf({{900, 300, normal}, {1500, 900, normal}, {300, 900, normal}}));

  // An ellipse by radius (start on the centre) gets two markers; by
  // diameter three.
  std::unique_ptr<FigEllipse> byRadius(makeEllipse(5, 900, 900, 450, 300));
  EXPECT_EQ(markersOf(byRadius.get()), expectedOf({{900, 900, normal}, {1350, 1200, normal}}));
  std::unique_ptr<FigEllipse> byDiameter(makeEllipse(6, 900, 900, 450, 300));
  byDiameter->start = FigPoint(450, 600);
  EXPECT_EQ(markersOf(byDiameter.get()),
            expectedOf({{450, 600, normal}, {1350, 1200, normal}, {900, 900, normal}}));

  std::unique_ptr<FigArc> arc(makeArc(7));
  EXPECT_EQ(markersOf(arc.get()),
            expectedOf({{0, 100, normal}, {100, 0, normal}, {200, 100, normal}}));

  // Text at angle 0, 12 points, no descent: the top marker 180 units up.
  std::unique_ptr<FigText> text(makeText(8, QStringLiteral("abc"), 900, 1500));
  text->fontSize = 12;
  text->descent = 0;
  text->cachedZoom = 1.0f; // keep the measured metrics out of the way
  EXPECT_EQ(markersOf(text.get()), expectedOf({{900, 1500, normal}, {900, 1320, normal}}));

  std::unique_ptr<FigCompound> compound(makeCompound(10, {makeBox(11, 300, 300, 1500, 1200)}));
  compound->upperLeft = FigPoint(300, 300);
  compound->lowerRight = FigPoint(1501, 1201);
  QPixmap **c = &dotMarkerCompoundSmallNormalBitmap;
  EXPECT_EQ(markersOf(compound.get()), expectedOf({{300, 300, c},
                                                   {900, 300, c},
                                                   {1501, 300, c},
                                                   {1501, 750, c},
                                                   {1501, 1201, c},
                                                   {900, 1201, c},
                                                   {300, 1201, c},
                                                   {300, 750, c}}));
}

// Markers follow the zoom of the view.
TEST(Markers, FollowZoom) {
  std::unique_ptr<FigLine> line(makeLine(1, 1, {{300, 300}, {900, 600}}));
  QPixmap **normal = &dotMarkerSmallNormalBitmap;
  EXPECT_EQ(markersOf(line.get(), 2.0f),
            expectedOf({{900, 600, normal}, {300, 300, normal}}, 2.0f));
}

// A lone point is marked wherever it lies, the origin included.
TEST(Markers, LonePointAlwaysMarked) {
  std::unique_ptr<FigLine> dot(makeLine(1, 1, {{0, 0}}));
  EXPECT_EQ(markersOf(dot.get()), expectedOf({{0, 0, &dotMarkerSmallNormalBitmap}}));
}

// Markers whose points lie just outside the canvas still show the part of
// their image that reaches into it (the canvas is 200 pixels square, pixel
// p shows FIG (p - 20) * 15 across and (p - 10) * 15 down).
TEST(Markers, ImagesAtTheCanvasEdgeKeepTheirVisiblePart) {
  QPixmap **normal = &dotMarkerSmallNormalBitmap;
  std::unique_ptr<FigLine> line(makeLine(
      1, 1, {{-315, -135}, {2715, 2865}, {-345, 1500}, {2700, -150}, {3000, 3000}, {1200, 1200}}));
  EXPECT_EQ(markersOf(line.get()), expectedOf({{-315, -135, normal},
                                               {2715, 2865, normal},
                                               {-345, 1500, normal},
                                               {2700, -150, normal},
                                               {3000, 3000, normal},
                                               {1200, 1200, normal}}));

  auto *member = makeLine(2, 1, {{0, 0}, {15, 15}});
  std::unique_ptr<FigCompound> group(makeCompound(3, {member}));
  group->tagged = true;
  group->upperLeft = FigPoint(-330, -165);
  group->lowerRight = FigPoint(2730, 2880);
  QPixmap **box = &dotMarkerCompoundSmallTaggedBitmap;
  EXPECT_EQ(markersOf(group.get()), expectedOf({{-330, -165, box},
                                                {1200, -165, box},
                                                {2730, -165, box},
                                                {2730, 1357, box},
                                                {2730, 2880, box},
                                                {1200, 2880, box},
                                                {-330, 2880, box},
                                                {-330, 1357, box}}));
}

TEST(Markers, HiddenLayerDrawsNothingAndKeepsState) {
  Canvas canvas(100, 100);
  std::unique_ptr<FigLine> line(makeLine(1, 1, {{300, 300}, {900, 600}}));
  line->depth = 50;
  canvas.ctx.activeLayers[50] = false;
  showPointMarker(&canvas.ctx, line.get());
  EXPECT_EQ(line->marked, 0);
  EXPECT_TRUE(rendertest::inkBox(canvas.finish()).isNull());
}

TEST(Markers, CentreCrossTwiceRestores) {
  Canvas canvas(60, 60);
  FigLine *box = makeBox(1, 150, 150, 600, 600);
  box->fillColor = 1;
  box->areaFill = 20;
  box->draw(&canvas.ctx);
  canvas.finish();
  const QImage before = canvas.image.copy();
  canvas.restart();
  center_marker(&canvas.ctx, 450, 450);
  canvas.finish();
  const QImage once = canvas.image.copy();
  canvas.restart();
  center_marker(&canvas.ctx, 450, 450);
  EXPECT_NE(once, before);
  EXPECT_EQ(once.pixel(30, 28) & 0xffffff, ~before.pixel(30, 28) & 0xffffff);
  EXPECT_EQ(canvas.finish(), before);
  delete box;
}

// Switching markers on for objects already marked repaints nothing.
TEST(Markers, DrawPointmarkerSkipsObjectsAlreadyInState) {
  Canvas canvas(60, 60);
  canvas.finish();
  canvas.image.fill(Qt::black);
  canvas.restart();
  FigLine *line = makeLine(1, 1, {{150, 150}, {600, 600}});
  line->marked = 1;
  list_add(&canvas.ctx, &canvas.ctx.drawing.objects, line);
  draw_pointmarker(&canvas.ctx, 1);
  EXPECT_EQ(canvas.at(20, 20), 0u);
  canvas.restart();
  // Switching them off repaints the object's area without markers.
  draw_pointmarker(&canvas.ctx, 0);
  EXPECT_EQ(line->marked, 0);
  EXPECT_EQ(canvas.at(20, 30), 0xffffffu);
}

namespace {

// How the painter stands when markers are painted.
struct PainterSetup {
  const char *name;
  QImage::Format format;
  QRegion clip; // none when empty and !emptyClip
  bool emptyClip;
  QPoint translation;
};

// Every marker image at points around the canvas edges, the clip's edges
// and off the canvas, over a patterned background, painted with or without
// a MarkerBatch.
QImage paintMarkers(const PainterSetup &setup, bool batched) {
  createMarkers();
  QImage image(120, 90, setup.format);
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x)
      image.setPixel(x, y, qRgb((x * 7) % 256, (y * 11) % 256, ((x + y) * 5) % 256));
  CFigContext ctx;
  ctx.pixPerInchX = ctx.pixPerInchY = 80.0f;
  ctx.shiftX = -3;
  ctx.shiftY = -4;
  QPainter painter(&image);
  ctx.setPainter(&painter);
  if (setup.emptyClip)
    painter.setClipRect(QRect(), Qt::ReplaceClip);
  else if (!setup.clip.isEmpty())
    painter.setClipRegion(setup.clip, Qt::ReplaceClip);
  painter.translate(setup.translation);
  {
    std::unique_ptr<MarkerBatch> batch(batched ? new MarkerBatch(&ctx) : nullptr);
    void (*const kinds[])(CFigContext *, int,
                          int) = {showMarker,     showTaggedMarker,   showSelectedPointMarker,
                                  showLinkMarker, showCompoundMarker, showCompoundTaggedMarker};
    int k = 0;
    for (int px = -8; px <= 128; px += 3)
      for (int py = -8; py <= 98; py += 7)
        kinds[k++ % 6](&ctx, (px - 3) * 15, (py - 4) * 15);
  }
  ctx.setPainter(nullptr);
  painter.end();
  return image;
}

} // namespace

// A batch copies markers into the image only where that gives the pixels
// the painter gives; elsewhere the painter draws them as always.
TEST(Markers, BatchPaintsWhatThePainterPaints) {
  const PainterSetup setups[] = {
      {"whole RGB32 image", QImage::Format_RGB32, QRegion(), false, QPoint()},
      {"premultiplied, clip rectangle", QImage::Format_ARGB32_Premultiplied,
       QRegion(20, 30, 61, 37), false, QPoint()},
      {"ARGB32, clip reaching past the image", QImage::Format_ARGB32, QRegion(-10, 50, 100, 90),
       false, QPoint()},
      {"clip of two rectangles", QImage::Format_RGB32,
       QRegion(5, 5, 30, 30) + QRegion(60, 40, 40, 30), false, QPoint()},
      {"empty clip", QImage::Format_RGB32, QRegion(), true, QPoint()},
      {"translated painter", QImage::Format_RGB32, QRegion(), false, QPoint(7, -5)},
      {"16-bit image", QImage::Format_RGB16, QRegion(), false, QPoint()},
  };
  for (const PainterSetup &setup : setups)
    EXPECT_EQ(paintMarkers(setup, true), paintMarkers(setup, false)) << setup.name;

  // An image with see-through pixels is blended by the painter, never
  // copied.
  QPixmap *kept = dotMarkerSmallNormalBitmap;
  QImage seeThrough(4, 4, QImage::Format_ARGB32);
  seeThrough.fill(qRgba(0, 0, 255, 100));
  QPixmap translucent = QPixmap::fromImage(seeThrough);
  dotMarkerSmallNormalBitmap = &translucent;
  const QImage batched = paintMarkers(setups[0], true);
  const QImage plain = paintMarkers(setups[0], false);
  dotMarkerSmallNormalBitmap = kept;
  EXPECT_EQ(batched, plain);
}

// Refreshing the markers of marked objects paints the same with the copy as
// each object painting its own markers.
TEST(Markers, RefreshOfMarkedObjectsMatchesObjectByObject) {
  std::unique_ptr<FigLine> line(makeLine(1, 1, {{-30, 60}, {900, 600}, {2900, 1500}}));
  std::unique_ptr<FigLine> tagged(makeLine(2, 1, {{300, 2900}, {1500, 450}}));
  tagged->tagged = true;
  Canvas together(190, 190), alone(190, 190);
  for (Canvas *canvas : {&together, &alone}) {
    canvas->ctx.shiftX = -5;
    canvas->ctx.drawing.objects = {line.get(), tagged.get()};
    line->marked = 1;
    tagged->marked = 2;
  }
  refresh_pointmarker(&together.ctx);
  showPointMarker(&alone.ctx, line.get());
  showPointMarker(&alone.ctx, tagged.get());
  EXPECT_EQ(together.finish(), alone.finish());
  together.ctx.drawing.objects.clear();
  alone.ctx.drawing.objects.clear();
}

// Objects of every kind whose marked points lie inside, just past and far
// past the canvas's edges: the refresh leaves out the far ones unpainted,
// and paints what marking them one by one paints.
TEST(Markers, RefreshLeavesOutOnlyMarkersThatCannotShow) {
  // The canvas shows x from -75 to 2775 and y from 0 to 2850.
  std::vector<std::unique_ptr<FigObject>> objects;
  objects.emplace_back(makeEllipse(1, 1400, 1400, 300, 200));
  // Centre and start far outside, the end a pixel past the right edge.
  objects.emplace_back(makeEllipse(2, 3300, 1000, -510, 300));
  objects.emplace_back(makeEllipse(3, 90000, 90000, 300, 200));
  auto *arc = makeArc(4);
  arc->point[0] = FigPoint(2600, 2000);
  arc->point[1] = FigPoint(2700, 1900);
  arc->point[2] = FigPoint(2800, 2000);
  objects.emplace_back(arc);
  auto *farArc = makeArc(5);
  farArc->point[0] = FigPoint(-9000, 100);
  farArc->point[1] = FigPoint(-8900, 0);
  farArc->point[2] = FigPoint(-8800, 100);
  objects.emplace_back(farArc);
  // Anchors farther off the canvas than any marker reaches; the tops, 72
  // points up the text, inside it.
  auto *below = makeText(6, QStringLiteral("below"), 1000, 3450);
  below->fontSize = 72;
  objects.emplace_back(below);
  auto *turned = makeText(7, QStringLiteral("turned"), -675, 1000);
  turned->fontSize = 72;
  turned->angle = -1.5708f;
  objects.emplace_back(turned);
  auto *farText = makeText(8, QStringLiteral("far"), 40000, -30000);
  farText->fontSize = 24;
  objects.emplace_back(farText);
  objects.emplace_back(makeLine(9, 1, {{-900, 60}, {-80, 600}}));
  objects.emplace_back(makeLine(10, 1, {{-9000, 60}, {-8000, 600}}));

  Canvas together(190, 190), alone(190, 190);
  for (Canvas *canvas : {&together, &alone}) {
    canvas->ctx.shiftX = -5;
    for (const auto &obj : objects)
      canvas->ctx.drawing.objects.append(obj.get());
  }
  objects[2]->tagged = true;
  for (const auto &obj : objects)
    obj->marked = 1;
  refresh_pointmarker(&together.ctx);
  std::vector<int> marked;
  for (const auto &obj : objects)
    marked.push_back(obj->marked);
  for (const auto &obj : objects)
    showPointMarker(&alone.ctx, obj.get());
  EXPECT_EQ(together.finish(), alone.finish());
  for (std::size_t i = 0; i < objects.size(); ++i)
    EXPECT_EQ(marked[i], objects[i]->marked) << "object " << objects[i]->id;
  // The near ones show: the canvas is not blank.
  const QImage &image = together.finish();
  int inked = 0;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x)
      inked += (image.pixel(x, y) & 0xffffff) != 0xffffffu;
  EXPECT_GT(inked, 40);
  together.ctx.drawing.objects.clear();
  alone.ctx.drawing.objects.clear();
}

} // namespace TRAZEL_UNITY_ID
