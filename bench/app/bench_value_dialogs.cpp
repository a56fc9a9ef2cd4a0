// The value dialogs and the picture dialog in the program's main window
// (1920 x 1080, zoom 1).
//
// ValueDialogCentre/Real and ValueDialogPoint/Real: on the drawing-like
// figure of 200,000 objects, the points dialog of a polyline on screen
// commits a new centre (the move with the objects linked to it collected
// over the whole drawing) or a new point typed into a table cell; timed
// from the field's change to the recorded undo step and the delivered
// repaint of the document window.
// repaint_share: the part of the viewport the repaint event covered (the
// back buffer is shown whole; only the areas of the object and of what is
// linked to it are drawn again); object_share: the part the object's area
// covers; full_redraw_ms: one redraw of the whole view, for comparison.
//
// PictureReread/8000: "Reread" of a picture box showing an 8000 x 8000 PNG
// (generated once, 10 x 10 inches on the page), timed to the delivered
// repaint; the file is decoded again every time.
#include "app/QTChildFrm.h"
#include "app/QTMainFrm.h"
#include "attributes/PictureDlg.h"
#include "attributes/PointsDlg.h"
#include "bench/app/appBench.h"
#include "model/FigContext.h"
#include "model/FigObjects.h"
#include "model/ObjectFunctions.h"
#include "model/editorState.h"
#include "model/gfx_math.h"
#include "model/settings.h"
#include "model/w_layers.h"
#include "modes/mode.h"

#include <QCoreApplication>
#include <QDoubleSpinBox>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QPaintEvent>
#include <QTableWidget>

#include <benchmark/benchmark.h>

namespace TRAZEL_UNITY_ID {

using namespace appbench;

namespace {

constexpr int PICTURE_SIDE = 8000;

// The object's area in the viewport, in pixels.
QRect viewRect(CFigContext *ctx, FigObject *obj) {
  int x0, y0, x1, y1;
  obj->getBounds(ctx, &x0, &y0, &x1, &y1, true, true);
  const double scale = double(ctx->pixPerInchX) * ctx->zoom / 1200.0;
  return QRect(QPoint(int(x0 * scale) - ctx->shiftX, int(y0 * scale) - ctx->shiftY),
               QPoint(int(x1 * scale) - ctx->shiftX, int(y1 * scale) - ctx->shiftY));
}

double share(const QRect &r, const QSize &viewport) {
  const QRect inView = r & QRect(QPoint(0, 0), viewport);
  return double(inView.width()) * inView.height() / (double(viewport.width()) * viewport.height());
}

// What one commit of the points dialog changes.
enum class Commit { Centre, Point };

void valueDialogCommit(benchmark::State &state, Commit what, SessionKind kind) {
  Session *s = session(kind);
  if (!s || !s->doc) {
    state.SkipWithError("the figure did not start");
    return;
  }
  sized(s->window.get());
  QTChildFrm *doc = s->doc;
  CFigContext *ctx = doc->figContext;
  clearCanvasHandlers();
  // The middle of the figure at zoom 1, and a polyline wholly in view there.
  setView(doc, 1.0f);
  const QSize viewport = doc->viewport()->size();
  FigObject *obj = nullptr;
  QRect objectRect;
  for (FigObject *o : std::as_const(ctx->drawing.objects)) {
    if (o->objectType != O_POLYLINE || o->subType == T_PICTURE)
      continue;
    objectRect = viewRect(ctx, o);
    if (QRect(QPoint(0, 0), viewport).contains(objectRect)) {
      obj = o;
      break;
    }
  }
  if (!obj) {
    state.SkipWithError("no polyline in view");
    return;
  }
  otherPreferencesData.preferredUnit = UNIT_FIG;
  ctx->curObject = obj;
  PointsDlg dialog(s->window.get(), Qt::Dialog, ctx);
  auto *centerX = dialog.findChild<QDoubleSpinBox *>(QStringLiteral("centerX"));
  auto *table = dialog.findChild<QTableWidget *>(QStringLiteral("tbPoints"));
  if (!centerX || !table || table->rowCount() == 0) {
    state.SkipWithError("the dialog did not bind the polyline");
    return;
  }

  // For comparison: one redraw of the whole view.
  QElapsedTimer full;
  full.start();
  doc->redisplayCanvas();
  const double fullRedrawMs = double(full.nsecsElapsed()) / 1e6;

  double painted = 0.0;
  bool there = false;
  for (auto _ : state) {
    state.PauseTiming();
    const qsizetype steps = ctx->undoQueue.undoList.size();
    RepaintRegion region(doc->viewport());
    there = !there;
    state.ResumeTiming();
    if (what == Commit::Centre) {
      centerX->setValue(centerX->value() + (there ? 300 : -300));
    } else {
      QTableWidgetItem *cell = table->item(0, 0);
      cell->setText(QString::number(cell->text().toDouble() + (there ? 300 : -300)));
    }
    const bool repainted = region.waitForPaint();
    if (ctx->undoQueue.undoList.size() != steps + 1 || !repainted) {
      state.SkipWithError("the commit recorded no step or did not repaint");
      break;
    }
    state.PauseTiming();
    painted = std::max(painted, share(region.painted, viewport));
    state.ResumeTiming();
  }
  state.counters["objects"] = countObjects(&ctx->drawing.objects);
  state.counters["repaint_share"] = painted;
  state.counters["object_share"] = share(objectRect, viewport);
  state.counters["full_redraw_ms"] = fullRedrawMs;
  ctx->curObject = nullptr;
  while (!ctx->undoQueue.undoList.isEmpty())
    doc->undo();
  ctx->undoQueue.clearRedoList();
  ctx->resetModifiedflag();
  resetEditorState();
  otherPreferencesData.preferredUnit = UNIT_CM;
}

// A photograph-like image: smooth colour fields with fine grain, so that
// the file compresses as real pictures do rather than to nothing.
const QString &bigPicture() {
  static QString path;
  if (!path.isEmpty())
    return path;
  const QString file = workDir() + QStringLiteral("/reread-8000.png");
  QImage image(PICTURE_SIDE, PICTURE_SIDE, QImage::Format_RGB32);
  unsigned grain = 12345;
  for (int y = 0; y < PICTURE_SIDE; ++y) {
    auto *line = reinterpret_cast<QRgb *>(image.scanLine(y));
    for (int x = 0; x < PICTURE_SIDE; ++x) {
      grain = grain * 1103515245u + 12345u;
      const int noise = int((grain >> 16) & 15);
      line[x] = qRgb((x / 32 + noise) & 255, (y / 32 + noise) & 255, ((x + y) / 64) & 255);
    }
  }
  if (image.save(file, "PNG", 90))
    path = file;
  return path;
}

void pictureReread(benchmark::State &state) {
  const QString &file = bigPicture();
  Session *s = session(SessionKind::EmptyDocument);
  if (file.isEmpty() || !s || !s->doc) {
    state.SkipWithError("no picture or no window");
    return;
  }
  sized(s->window.get());
  QTChildFrm *doc = s->doc;
  CFigContext *ctx = doc->figContext;
  clearCanvasHandlers();
  // A 10 x 10 inch box at the page's corner, as the picture mode leaves it.
  auto *box = new FigLine;
  box->objectType = O_POLYLINE;
  box->subType = T_PICTURE;
  box->depth = 50;
  box->thickness = 0;
  FigPoint *last = nullptr;
  for (QPoint p : {QPoint(600, 600), QPoint(600, 12600), QPoint(12600, 12600), QPoint(12600, 600),
                   QPoint(600, 600)}) {
    auto *point = new FigPoint(p.x(), p.y());
    (last ? last->next : box->points) = point;
    last = point;
  }
  box->pic = new FigPic;
  box->pic->fileName = file;
  ctx->drawing.objects.append(box);
  add_depth(ctx, O_POLYLINE, box->depth);
  setView(doc, 1.0f);
  ctx->shiftX = ctx->shiftY = 0;
  doc->setSliderPositions(0, 0);
  doc->redisplayCanvas();
  QCoreApplication::processEvents();

  PictureDlg dialog(doc, Qt::Dialog, ctx, box);
  for (auto _ : state) {
    RepaintRegion region(doc->viewport());
    dialog.onReread();
    if (!region.waitForPaint() || !box->pic->pixmap) {
      state.SkipWithError("the picture was not read or not repainted");
      break;
    }
  }
  state.counters["image_pixels"] = double(box->pic->imageWidth) * box->pic->imageHeight;
  ctx->drawing.objects.removeOne(box);
  delete box;
  ctx->resetModifiedflag();
  doc->redisplayCanvas();
  QCoreApplication::processEvents();
}

} // namespace

BENCHMARK_CAPTURE(valueDialogCommit, Centre, Commit::Centre, SessionKind::RealFigure)
    ->Name("ValueDialogCentre/Real")
    ->Unit(benchmark::kMillisecond)
    ->Iterations(20);
BENCHMARK_CAPTURE(valueDialogCommit, Point, Commit::Point, SessionKind::RealFigure)
    ->Name("ValueDialogPoint/Real")
    ->Unit(benchmark::kMillisecond)
    ->Iterations(20);
BENCHMARK_CAPTURE(valueDialogCommit, CentreDense, Commit::Centre, SessionKind::DenseFigure)
    ->Name("ValueDialogCentre/Dense")
    ->Unit(benchmark::kMillisecond)
    ->Iterations(20);
BENCHMARK_CAPTURE(valueDialogCommit, PointDense, Commit::Point, SessionKind::DenseFigure)
    ->Name("ValueDialogPoint/Dense")
    ->Unit(benchmark::kMillisecond)
    ->Iterations(20);
BENCHMARK(pictureReread)->Name("PictureReread/8000")->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace TRAZEL_UNITY_ID
