// Placing a library clip against pasting the same objects: one preview
// frame of 1,000 objects (the drawing-like mix of bench/realFigure.h, in one
// compound as a clip holds them) floating over the drawing-like figure of
// 200,000 objects, painted into a 1920 x 1080 image at 80 pixels per inch
// and zoom 1 with the view on the pointer. Both go through the same
// floating copies and elastic_moveobjects, so the two times should match.
#include "bench/benchFolder.h"
#include "bench/realFigure.h"
#include "fig/f_read.h"
#include "model/FigContext.h"
#include "model/ObjectFunctions.h"
#include "model/editorState.h"
#include "model/hooks.h"
#include "model/u_compound.h"
#include "model/u_translate.h"
#include "model/w_layers.h"
#include "modes/e_clipboard.h"
#include "modes/e_elastic.h"
#include "modes/e_library.h"
#include "modes/mode.h"
#include "render/colorFunctions.h"
#include "render/font.h"
#include "render/patterns.h"
#include "render/u_redraw.h"

#include <QCoreApplication>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <benchmark/benchmark.h>

#include <memory>

namespace TRAZEL_UNITY_ID {

namespace {

constexpr int IMAGE_W = 1920;
constexpr int IMAGE_H = 1080;
constexpr int CLIP_OBJECTS = 1000;

struct PlaceScene {
  CFigContext doc;
  CFigContext clip;
  QImage image{IMAGE_W, IMAGE_H, QImage::Format_RGB32};
  QPainter painter;
  bool ok = false;

  PlaceScene() {
    set_colors();
    initializePatternBitmaps();
    installFontSubstitutions();
    hooks::windowHooks().messageBox = [](hooks::MessageKind, const QString &, const QString &, int,
                                         int def) { return def; };
    const QString path = benchfolder::path() + QStringLiteral("/place-real.fig");
    if (!QFile::exists(path) && !realfigure::write(path))
      return;
    if (!load_file(&doc, path))
      return;
    doc.pixPerInchX = doc.pixPerInchY = 80.0f;
    doc.zoom = 1.0f;
    doc.showMargin = false;
    doc.gridOn = false;

    // The clip: objects of the same mix gathered on 24,000 x 18,000 units
    // (a tenth of the figure each way), one compound, a user colour.
    reset_layers(&clip);
    reset_depths(&clip);
    auto *compound = new FigCompound;
    for (int i = 0; i < CLIP_OBJECTS; ++i) {
      FigObject *obj = realfigure::makeObject(&clip, i, 0);
      int x1, y1, x2, y2;
      obj->getBounds(&clip, &x1, &y1, &x2, &y2, false, false);
      translate_object(obj, (x1 + x2) / 20 - (x1 + x2) / 2, (y1 + y2) / 20 - (y1 + y2) / 2);
      obj->id = clip.getNextId();
      compound->members->append(obj);
    }
    compound->id = clip.getNextId();
    recomputeCompoundBounds(&clip, compound);
    clip.drawing.objects.append(compound);
    clip.drawing.userColors.insert(0, QColor(200, 60, 20));
    add_depth(&clip, &clip.drawing.objects);

    installRedrawHooks();
    painter.begin(&image);
    doc.setPainter(&painter);
    ok = true;
  }
  ~PlaceScene() {
    doc.setPainter(nullptr);
    painter.end();
  }

  void look(QPoint at) {
    doc.shiftX = qRound(at.x() * doc.pixPerInchX / 1200.0 * doc.zoom) - IMAGE_W / 2;
    doc.shiftY = qRound(at.y() * doc.pixPerInchY / 1200.0 * doc.zoom) - IMAGE_H / 2;
  }
};

std::unique_ptr<PlaceScene> &placeScene() {
  static std::unique_ptr<PlaceScene> scene;
  return scene;
}

void releasePlaceScene() {
  deleteObjectList(&oldElasticObjectList);
  setClipboard(nullptr);
  placeScene().reset();
}

enum Kind : int { Paste = 0, Library = 1 };

void BM_FloatingFrame(benchmark::State &state) {
  std::unique_ptr<PlaceScene> &s = placeScene();
  if (!s) {
    static const bool registered = (qAddPostRoutine(releasePlaceScene), true);
    (void)registered;
    s = std::make_unique<PlaceScene>();
  }
  if (!s->ok) {
    state.SkipWithError("the figure could not be written or read");
    return;
  }
  resetEditorState();
  deleteObjectList(&oldElasticObjectList);
  const QPoint middle(realfigure::FIG_W / 2, realfigure::FIG_H / 2);
  s->look(middle);
  if (state.range(0) == Paste) {
    setClipboard(cloneObjects(&s->clip.drawing.objects));
    clippaste_selected(&s->doc, middle.x(), middle.y());
  } else {
    put_selected(&s->doc, &s->clip);
  }
  QList<FigObject *> *moving = s->doc.movingObjects;
  if (!moving) {
    state.SkipWithError("nothing floats");
    return;
  }
  // The first frame brings the copies from where they started to the
  // pointer; the frames timed follow small moves, as the pointer makes them.
  elastic_moveobjects(&s->doc, moving, middle.x() + 1500, middle.y() + 750);
  bool forward = true;
  for (auto _ : state) {
    const int d = forward ? 1200 : 1500;
    elastic_moveobjects(&s->doc, moving, middle.x() + d, middle.y() + d / 2);
    forward = !forward;
  }
  if (state.range(0) == Paste)
    cancel_clipdragging(&s->doc, 0, 0);
  else
    cancel_place_lib_obj(&s->doc, 0, 0);
  state.counters["objects"] = double(countObjects(&s->clip.drawing.objects));
}
BENCHMARK(BM_FloatingFrame)
    ->ArgNames({"library"})
    ->Arg(Paste)
    ->Arg(Library)
    ->MinTime(3.0)
    ->Unit(benchmark::kMillisecond);

} // namespace

} // namespace TRAZEL_UNITY_ID
