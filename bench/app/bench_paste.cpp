// Floating copies of many objects in a 1920 x 1080 main window at zoom 1:
// 3,000 objects of the dense drawing-like mix of bench/realFigure.h gathered
// on a page of 12,000 x 9,000 units, all selected. Timed, each until the window
// has handled the input with its repaints, those it paints a slice at a time
// included: Ctrl+V (the window's paste with
// the pointer over the page), one pointer move of the pasted copies, the
// click that places them (undone after each), and one pointer move of a
// drag of the whole selection. freeze_ms is the longest time the event loop
// got no turn in any iteration, the time the whole span of the step;
// objects_painted counts the objects the step's repaints painted and cpu_ms
// the GUI thread's processor time (both of the last iteration). What the
// input before a step leaves to paint (the picture of the floating copies
// after Ctrl+V or the start of a drag, the area a cancel uncovers) is
// painted before the step is timed, so that each step measures its own
// work.
#include "app/QTChildFrm.h"
#include "app/QTMainFrm.h"
#include "app/ShapesToolbar.h"
#include "bench/app/appBench.h"
#include "bench/app/freezeMeter.h"
#include "bench/realFigure.h"
#include "model/FigContext.h"
#include "model/FigObjects.h"
#include "model/ObjectFunctions.h"
#include "model/u_translate.h"
#include "modes/e_clipboard.h"
#include "modes/e_elastic.h"
#include "modes/mode.h"
#include "modes/modeEntries.h"
#include "render/redrawCount.h"

#include <QApplication>
#include <QElapsedTimer>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <ctime>
#include <functional>

namespace TRAZEL_UNITY_ID {

using namespace appbench;

namespace {

constexpr int OBJECTS = 3000;

// The figure, written on first use; empty when it could not be written.
const QString &pageFigure() {
  static const QString path = [] {
    const QString file = workDir() + QStringLiteral("/paste-page.fig");
    CFigContext page;
    page.drawing.userColors.insert(32, QColor(10, 120, 30));
    for (int i = 0; i < OBJECTS; ++i) {
      FigObject *obj = realfigure::makeObject(&page, i, 0, realfigure::DENSE);
      int x1, y1, x2, y2;
      obj->getBounds(&page, &x1, &y1, &x2, &y2, false, false);
      // From the dense layout's 60,000 x 45,000 units onto 12,000 x 9,000.
      translate_object(obj, (x1 + x2) / 10 - (x1 + x2) / 2, (y1 + y2) / 10 - (y1 + y2) / 2);
      obj->id = page.getNextId();
      page.drawing.objects.append(obj);
    }
    return realfigure::writePicture(workDir() + QLatin1Char('/') +
                                    QLatin1String(realfigure::PICTURE_NAME)) &&
                   write_file(&page, file)
               ? file
               : QString();
  }();
  return path;
}

// The viewport pixel of a FIG point.
QPoint pixelOf(QTChildFrm *doc, int x, int y) {
  const CFigContext *ctx = doc->figContext;
  const double kx = ctx->pixPerInchX / 1200.0 * ctx->zoom;
  const double ky = ctx->pixPerInchY / 1200.0 * ctx->zoom;
  return QPoint(qRound(x * kx) - ctx->shiftX, qRound(y * ky) - ctx->shiftY);
}

// A main window on the page figure at zoom 1, the page in the middle of the
// view, everything selected; null (with the error given) when it did not
// start.
struct PasteWindow {
  Session s;
  bool ok = false;

  explicit PasteWindow(benchmark::State &state) {
    releaseSession();
    if (pageFigure().isEmpty() || !startUp(s, pageFigure()) || !s.doc) {
      state.SkipWithError("the figure did not start");
      return;
    }
    sized(s.window.get());
    setView(s.doc, 1.0f);
    CFigContext *ctx = s.doc->figContext;
    const QPoint middle = pixelOf(s.doc, 6000, 4500);
    ctx->shiftX += middle.x() - s.doc->viewport()->width() / 2;
    ctx->shiftY += middle.y() - s.doc->viewport()->height() / 2;
    s.doc->redisplayCanvas();
    switchCommand(cmd::SelectObjects);
    s.doc->selectAll();
    s.doc->copy();
    ok = clipObjects && clipObjects->size() == OBJECTS;
    if (!ok)
      state.SkipWithError("nothing was copied");
  }
  ~PasteWindow() {
    if (s.doc)
      cancelGestureInProgress(s.doc);
    setClipboard(nullptr);
    shutDown(s);
  }
  QPoint middle() const {
    return QPoint(s.doc->viewport()->width() / 2, s.doc->viewport()->height() / 2);
  }
  // The window's paste with the pointer at the middle of the view.
  void paste() {
    moveTo(s.doc, middle());
    s.doc->paste();
  }
};

// The processor time the calling thread has used, in milliseconds: on a
// shared machine the wall time also holds the waits for a processor.
double threadCpuMs() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return double(t.tv_sec) * 1e3 + double(t.tv_nsec) * 1e-6;
}

// Times `step` (with the events it leaves) as one iteration and keeps the
// longest freeze seen in `longest`.
// Runs the event loop until the document's repaints, whole or of areas,
// and the image of the objects floating over it are painted.
void paintedOut(QTChildFrm *doc) {
  do
    QCoreApplication::processEvents();
  while (doc->areaRepaintsPending() || doc->wholeRedrawUnderWay() ||
         listPreviewUnderWay(doc->figContext));
}

void timed(benchmark::State &state, QTChildFrm *doc, FreezeMeter &meter, double &longest,
           const std::function<void()> &step) {
  const quint64 painted = redrawnObjectCount();
  const double cpuBefore = threadCpuMs();
  QElapsedTimer timer;
  timer.start();
  meter.start();
  step();
  paintedOut(doc);
  meter.stop();
  state.SetIterationTime(double(timer.nsecsElapsed()) * 1e-9);
  state.counters["objects_painted"] = double(redrawnObjectCount() - painted);
  state.counters["cpu_ms"] = threadCpuMs() - cpuBefore;
  longest = std::max(longest, meter.longestFreezeMs());
  state.counters["freeze_ms"] = longest;
}

// Each iteration moves by one of two offsets in turn, out and most of the
// way back, timed as `timed` times a step.
void timedSwings(benchmark::State &state, QTChildFrm *doc,
                 const std::function<void(QPoint)> &moveBy) {
  FreezeMeter meter;
  double longest = 0;
  bool forward = true;
  for (auto _ : state) {
    timed(state, doc, meter, longest,
          [&moveBy, forward] { moveBy(forward ? QPoint(40, 20) : QPoint(-30, 10)); });
    forward = !forward;
  }
}

void BM_PasteManyCtrlV(benchmark::State &state) {
  PasteWindow w(state);
  if (!w.ok)
    return;
  FreezeMeter meter;
  double longest = 0;
  for (auto _ : state) {
    timed(state, w.s.doc, meter, longest, [&w] { w.paste(); });
    if (cur_command != cmd::ClipPaste) {
      state.SkipWithError("the paste did not start");
      break;
    }
    click(w.s.doc, w.middle(), Qt::RightButton);
    paintedOut(w.s.doc);
  }
}

void BM_PasteManyMove(benchmark::State &state) {
  PasteWindow w(state);
  if (!w.ok)
    return;
  w.paste();
  if (cur_command != cmd::ClipPaste) {
    state.SkipWithError("the paste did not start");
    return;
  }
  paintedOut(w.s.doc);
  timedSwings(state, w.s.doc, [&w](QPoint offset) { moveTo(w.s.doc, w.middle() + offset); });
  click(w.s.doc, w.middle(), Qt::RightButton);
}

void BM_PasteManyPlace(benchmark::State &state) {
  PasteWindow w(state);
  if (!w.ok)
    return;
  CFigContext *ctx = w.s.doc->figContext;
  FreezeMeter meter;
  double longest = 0;
  for (auto _ : state) {
    w.paste();
    moveTo(w.s.doc, w.middle() + QPoint(60, 40));
    QCoreApplication::processEvents();
    timed(state, w.s.doc, meter, longest, [&w] { click(w.s.doc, w.middle() + QPoint(60, 40)); });
    if (ctx->drawing.objects.size() != 2 * OBJECTS) {
      state.SkipWithError("the copies were not placed");
      break;
    }
    w.s.doc->undo();
    ctx->undoQueue.clearRedoList();
    paintedOut(w.s.doc);
  }
}

void BM_DragManyMove(benchmark::State &state) {
  PasteWindow w(state);
  if (!w.ok)
    return;
  QTChildFrm *doc = w.s.doc;
  // A press on a tagged polyline's first point drags the whole selection.
  QPoint grab;
  for (FigObject *obj : std::as_const(doc->figContext->drawing.objects))
    if (obj->objectType == O_POLYLINE && static_cast<FigLine *>(obj)->points) {
      const FigPoint *p = static_cast<FigLine *>(obj)->points;
      grab = pixelOf(doc, p->x, p->y);
      if (doc->viewport()->rect().contains(grab))
        break;
    }
  mouse(doc, QEvent::MouseButtonPress, grab, Qt::LeftButton, Qt::LeftButton);
  mouse(doc, QEvent::MouseMove, grab + QPoint(10, 10), Qt::NoButton, Qt::LeftButton);
  if (cur_command != cmd::DragSelected) {
    state.SkipWithError("the drag did not start");
    return;
  }
  paintedOut(doc);
  timedSwings(state, doc, [doc, grab](QPoint offset) {
    mouse(doc, QEvent::MouseMove, grab + offset, Qt::NoButton, Qt::LeftButton);
  });
  // Released where it started: no step.
  mouse(doc, QEvent::MouseButtonRelease, grab, Qt::LeftButton, Qt::NoButton);
}

} // namespace

BENCHMARK(BM_PasteManyCtrlV)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(5);
BENCHMARK(BM_PasteManyMove)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(20);
BENCHMARK(BM_PasteManyPlace)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(5);
BENCHMARK(BM_DragManyMove)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(20);

} // namespace TRAZEL_UNITY_ID
