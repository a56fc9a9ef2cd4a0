// Start-up and repaint times of the window side on the offscreen platform.
// Start-up builds the main window as the program does (run + startSession)
// and runs the event loop until the document's viewport has been painted.
// The repaint cases time one scroll step (the scroll bar's single step) and
// one zoom step (zoomIn / zoomOut, alternating so the view stays put) on the
// 200,000-object figure at zoom 0.1, 1 and 10, each until the repaint done.
#include "app/QTChildFrm.h"
#include "app/QTMainFrm.h"
#include "app/globals.h"
#include "app/run.h"
#include "bench/app/appBench.h"
#include "bench/bigFigure.h"
#include "model/FigContext.h"
#include "model/hooks.h"
#include "model/logging.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QFile>
#include <QScrollBar>
#include <benchmark/benchmark.h>

#include <memory>

namespace appbench {

QString &workDir() {
  static QString dir;
  return dir;
}

namespace {

constexpr qint64 PAINT_TIMEOUT_MS = 60000;

// Notes paint events reaching the viewport of a document window; with
// wantFile only documents read from a file count.
class PaintWatch : public QObject {
public:
  bool wantFile = false;
  QTChildFrm *painted = nullptr; // borrows: the document painted last, or null

  PaintWatch() { qApp->installEventFilter(this); }
  ~PaintWatch() override { qApp->removeEventFilter(this); }
  PaintWatch(const PaintWatch &) = delete;
  PaintWatch &operator=(const PaintWatch &) = delete;

  bool eventFilter(QObject *watched, QEvent *event) override {
    if (event->type() != QEvent::Paint)
      return false;
    auto *doc = qobject_cast<QTChildFrm *>(watched->parent());
    if (doc && doc->viewport() == watched && (!wantFile || !doc->untitled))
      painted = doc;
    return false;
  }
};

// Runs the event loop until a watched paint has been delivered (a paint
// event is handled completely before processEvents returns). False on
// timeout.
bool waitForPaint(PaintWatch &watch) {
  QElapsedTimer timer;
  timer.start();
  while (!watch.painted) {
    QCoreApplication::processEvents(QEventLoop::AllEvents);
    if (timer.elapsed() > PAINT_TIMEOUT_MS)
      return false;
  }
  return true;
}

struct Session {
  std::unique_ptr<QTMainFrm> window;
  QTChildFrm *doc = nullptr; // borrows: the painted document, owned by window
};

// The program's start-up from the main window on, up to the first paint of
// the document (of the file, when one is given).
bool startUp(Session &s, const QString &file) {
  PaintWatch watch;
  watch.wantFile = !file.isEmpty();
  QByteArray program("trazel"), path = QFile::encodeName(file);
  char *argv[] = {program.data(), path.data(), nullptr};
  const int argc = file.isEmpty() ? 1 : 2;
  s.window = std::make_unique<QTMainFrm>();
  // The generated figure has objects left of the page; reading it asks
  // whether to shift them. A modal box would stop the run, so every question
  // takes its default answer (here: leave the figure as it is).
  hooks::windowHooks().messageBox = [](hooks::MessageKind, const QString &, const QString &, int,
                                       int def) { return def; };
  mainWnd = s.window.get();
  s.window->show();
  startSession(s.window.get(), argc, argv);
  const bool ok = waitForPaint(watch);
  s.doc = watch.painted;
  return ok;
}

void shutDown(Session &s) {
  // The log's text destination writes into the window's log widget: the
  // logger goes first.
  QsLogging::Logger::destroyInstance();
  s.window.reset();
  s.doc = nullptr;
  mainWnd = nullptr;
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  QCoreApplication::processEvents();
}

const QString &bigFile() {
  static const QString path = [] {
    const QString p = workDir() + QStringLiteral("/big.fig");
    if (!bigfigure::write(p))
      return QString();
    return p;
  }();
  return path;
}

void startUpCase(benchmark::State &state, const QString &file) {
  for (auto _ : state) {
    Session s;
    const bool ok = startUp(s, file);
    state.PauseTiming();
    shutDown(s);
    state.ResumeTiming();
    if (!ok) {
      state.SkipWithError("the document was not painted");
      break;
    }
  }
}

void BM_StartUpEmptyDocument(benchmark::State &state) {
  startUpCase(state, QString());
}

void BM_StartUpBigFigure(benchmark::State &state) {
  if (bigFile().isEmpty()) {
    state.SkipWithError("the figure could not be written");
    return;
  }
  startUpCase(state, bigFile());
  state.counters["objects"] = bigfigure::OBJECT_COUNT;
}

// One window with the big figure, kept for all repaint cases.
Session *&bigSessionSlot() {
  static Session *session = nullptr; // owns
  return session;
}

Session *bigSession() {
  static bool tried = false;
  Session *&slot = bigSessionSlot();
  if (!tried) {
    tried = true;
    slot = new Session;
    if (bigFile().isEmpty() || !startUp(*slot, bigFile())) {
      shutDown(*slot);
      delete slot;
      slot = nullptr;
    }
  }
  return slot;
}

// Sets the zoom directly and scrolls to the middle of the scroll ranges.
void setView(QTChildFrm *doc, float zoom) {
  CFigContext *ctx = doc->figContext;
  ctx->zoom = zoom;
  ctx->shiftX = ctx->shiftY = 0;
  doc->updateSliders();
  QScrollBar *h = doc->horizontalScrollBar(), *v = doc->verticalScrollBar();
  const int x = (h->minimum() + h->maximum()) / 2, y = (v->minimum() + v->maximum()) / 2;
  doc->setSliderPositions(x, y);
  ctx->shiftX = x;
  ctx->shiftY = y;
  doc->updateRulers(-x, -y);
  doc->redisplayCanvas();
  QCoreApplication::processEvents();
}

// Times one step per iteration and waits for its repaint; step(forward)
// alternates direction so the view returns where it started.
template <typename Step> void repaintCase(benchmark::State &state, float zoom, Step step) {
  Session *s = bigSession();
  if (!s || !s->doc) {
    state.SkipWithError("the big figure did not start");
    return;
  }
  setView(s->doc, zoom);
  PaintWatch watch;
  bool forward = true;
  for (auto _ : state) {
    watch.painted = nullptr;
    step(s->doc, forward);
    if (!waitForPaint(watch)) {
      state.SkipWithError("no repaint");
      break;
    }
    // Rulers and scroll bars repaint too before the step is over.
    QCoreApplication::processEvents();
    forward = !forward;
  }
}

// One single step of the scroll bar with room to move (horizontal first).
// Where neither has room (the page fits the window), the step does what a
// scroll-bar step does to the document: shift and redraw.
void scrollStep(benchmark::State &state, float zoom) {
  int step = 0;
  bool viaBar = true;
  repaintCase(state, zoom, [&](QTChildFrm *doc, bool forward) {
    QScrollBar *bar = doc->horizontalScrollBar();
    if (bar->maximum() <= bar->minimum())
      bar = doc->verticalScrollBar();
    step = bar->singleStep();
    if (bar->maximum() > bar->minimum()) {
      int target = bar->value() + (forward ? step : -step);
      if (target > bar->maximum() || target < bar->minimum())
        target = bar->value() + (forward ? -step : step);
      bar->setValue(target);
      return;
    }
    viaBar = false;
    doc->figContext->shiftX += forward ? step : -step;
    doc->redisplayCanvas();
  });
  state.counters["step_px"] = step;
  state.counters["via_scroll_bar"] = viaBar ? 1 : 0;
}

void zoomStep(benchmark::State &state, float zoom) {
  repaintCase(state, zoom, [](QTChildFrm *doc, bool forward) {
    if (forward)
      doc->zoomIn();
    else
      doc->zoomOut();
  });
}

void BM_ScrollStepZoom01(benchmark::State &state) {
  scrollStep(state, 0.1f);
}
void BM_ScrollStepZoom1(benchmark::State &state) {
  scrollStep(state, 1.0f);
}
void BM_ScrollStepZoom10(benchmark::State &state) {
  scrollStep(state, 10.0f);
}
void BM_ZoomStepZoom01(benchmark::State &state) {
  zoomStep(state, 0.1f);
}
void BM_ZoomStepZoom1(benchmark::State &state) {
  zoomStep(state, 1.0f);
}
void BM_ZoomStepZoom10(benchmark::State &state) {
  zoomStep(state, 10.0f);
}

} // namespace

void releaseSession() {
  Session *&slot = bigSessionSlot();
  if (slot) {
    shutDown(*slot);
    delete slot;
    slot = nullptr;
  }
}

} // namespace appbench

using namespace appbench;
BENCHMARK(BM_StartUpEmptyDocument)->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(BM_StartUpBigFigure)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_ScrollStepZoom01)->Unit(benchmark::kMillisecond)->Iterations(6);
BENCHMARK(BM_ScrollStepZoom1)->Unit(benchmark::kMillisecond)->Iterations(6);
BENCHMARK(BM_ScrollStepZoom10)->Unit(benchmark::kMillisecond)->Iterations(6);
BENCHMARK(BM_ZoomStepZoom01)->Unit(benchmark::kMillisecond)->Iterations(6);
BENCHMARK(BM_ZoomStepZoom1)->Unit(benchmark::kMillisecond)->Iterations(6);
BENCHMARK(BM_ZoomStepZoom10)->Unit(benchmark::kMillisecond)->Iterations(6);
