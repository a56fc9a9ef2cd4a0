// "fit to page" of the Grid and Metrics dialog on the 200,000-object
// figures (bench/bigFigure.h and the drawing-like bench/realFigure.h) in a
// 1920 x 1080 main window: one fit per iteration, from the dialog's slot as
// picking the item runs it. Beside the time, the counters give what one
// bounds pass of the drawing (bounds_ms, as in BM_DrawingBounds) and one
// whole redraw at the fitted zoom (redraw_ms) cost in the same window, and how often the
// canvas was painted per fit (paints): a fit is one bounds pass and one
// redraw, so fit time stays near bounds_ms + redraw_ms and paints at 1.
#include "app/QTChildFrm.h"
#include "app/QTMainFrm.h"
#include "bench/app/appBench.h"
#include "model/FigContext.h"
#include "model/listBounds.h"
#include "preferences/MetricsDlg.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <benchmark/benchmark.h>

namespace TRAZEL_UNITY_ID {

using namespace appbench;

namespace {

class PaintCount : public QObject {
public:
  explicit PaintCount(QWidget *viewport) : viewport_(viewport) {
    viewport_->installEventFilter(this);
  }
  ~PaintCount() override { viewport_->removeEventFilter(this); }
  PaintCount(const PaintCount &) = delete;
  PaintCount &operator=(const PaintCount &) = delete;
  bool eventFilter(QObject *watched, QEvent *event) override {
    if (watched == viewport_ && event->type() == QEvent::Paint)
      ++paints;
    return false;
  }
  long paints = 0;

private:
  QWidget *viewport_; // borrows
};

void fitCase(benchmark::State &state, SessionKind kind) {
  Session *s = session(kind);
  if (!s || !s->doc) {
    state.SkipWithError("the big figure did not start");
    return;
  }
  QTChildFrm *doc = s->doc;
  CFigContext *ctx = doc->figContext;
  MetricsDlg *dlg = s->window->metricsDlg;
  const int fit = dlg->getZoomControl()->count() - 1;
  setView(doc, 1.0f);
  // The redraw is measured at the zoom the fit gives, where the whole
  // drawing is in view.
  dlg->onZoom(fit);
  QCoreApplication::processEvents();

  QElapsedTimer clock;
  clock.start();
  int xmin = 0, ymin = 0, xmax = 0, ymax = 0;
  objectlist_bound(ctx, &ctx->drawing.objects, &xmin, &ymin, &xmax, &ymax, false, true, true);
  const double boundsMs = clock.nsecsElapsed() / 1e6;
  clock.restart();
  doc->redisplayCanvas();
  const double redrawMs = clock.nsecsElapsed() / 1e6;

  PaintCount count(doc->viewport());
  long fits = 0;
  for (auto _ : state) {
    dlg->onZoom(fit);
    ++fits;
    state.PauseTiming();
    // Anything the fit left queued (rulers, scroll bars) is not a redraw.
    QCoreApplication::processEvents();
    state.ResumeTiming();
  }
  state.counters["bounds_ms"] = boundsMs;
  state.counters["redraw_ms"] = redrawMs;
  state.counters["paints"] = fits ? double(count.paints) / double(fits) : 0.0;
  state.counters["zoom"] = ctx->zoom;
}

void BM_FitToPageBigFigure(benchmark::State &state) {
  fitCase(state, SessionKind::BigFigure);
}
void BM_FitToPageRealFigure(benchmark::State &state) {
  fitCase(state, SessionKind::RealFigure);
}
void BM_FitToPageDenseFigure(benchmark::State &state) {
  fitCase(state, SessionKind::DenseFigure);
}

} // namespace

BENCHMARK(BM_FitToPageBigFigure)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_FitToPageRealFigure)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_FitToPageDenseFigure)->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace TRAZEL_UNITY_ID
