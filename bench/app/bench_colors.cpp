// The "Colors" dialog in the program's main window, shown and bound to the
// drawing-like figure, with nothing current (the choice changes the
// document's colours only); each choice is timed up to the repaint of the
// dialog and the pages' colour buttons.
//
// ColorChoice/Fill: one fill-colour press, alternating between a standard
// colour and a user colour: 41 shade pictures, 22 pattern pictures and the
// preview repainted, the preview sent to the nine attribute pages.
// ColorChoice/Pen: one pen-colour press: 22 pattern pictures and the
// preview.
// ColorChoice/Pattern: one pattern press: the preview only.
// previews: preview announcements per choice.

#include "app/QTChildFrm.h"
#include "app/QTMainFrm.h"
#include "bench/app/appBench.h"
#include "model/FigContext.h"
#include "preferences/FigColorDlg.h"

#include <QCoreApplication>

#include <benchmark/benchmark.h>

#include <algorithm>

namespace TRAZEL_UNITY_ID {

using namespace appbench;

namespace {

enum class Choice { Fill, Pen, Pattern };

void colorChoice(benchmark::State &state, Choice choice, SessionKind kind) {
  Session *s = session(kind);
  if (!s || !s->doc) {
    state.SkipWithError("the window did not start");
    return;
  }
  CFigContext *ctx = s->doc->figContext;
  FigColorDlg *dlg = s->window->colorDlg;
  if (dlg->boundContext() != ctx) {
    state.SkipWithError("the colour dialog is not bound to the figure");
    return;
  }
  ctx->curObject = nullptr;
  const int userKey = ctx->addUserColor(QColor(0x33, 0x66, 0x99));
  s->window->refreshUserColorBoxes();
  int previews = 0;
  const QMetaObject::Connection counting =
      QObject::connect(dlg, &FigColorDlg::colorChanged, [&previews] { ++previews; });
  dlg->show();
  QCoreApplication::processEvents();
  bool second = false;
  for (auto _ : state) {
    second = !second;
    switch (choice) {
    case Choice::Fill:
      if (second)
        dlg->onFillcol(4);
      else
        dlg->onUserFillColor(int(ctx->drawing.userColors.keys().indexOf(userKey)));
      break;
    case Choice::Pen:
      dlg->onPencol(second ? 1 : 26);
      break;
    case Choice::Pattern:
      dlg->onPattern(second ? 3 : 17);
      break;
    }
    QCoreApplication::processEvents();
  }
  dlg->hide();
  QObject::disconnect(counting);
  state.counters["previews"] =
      double(previews) / double(std::max<benchmark::IterationCount>(state.iterations(), 1));
  ctx->penColor = 0;
  ctx->fillColor = 7;
  ctx->areaFill = -1;
  ctx->drawing.userColors.remove(userKey);
  delete[] ctx->drawing.shades.take(userKey);
  s->window->refreshUserColorBoxes();
  dlg->onColors();
}

} // namespace

BENCHMARK_CAPTURE(colorChoice, FillReal, Choice::Fill, SessionKind::RealFigure)
    ->Name("ColorChoice/Fill")
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(colorChoice, PenReal, Choice::Pen, SessionKind::RealFigure)
    ->Name("ColorChoice/Pen")
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(colorChoice, PatternReal, Choice::Pattern, SessionKind::RealFigure)
    ->Name("ColorChoice/Pattern")
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(colorChoice, FillDense, Choice::Fill, SessionKind::DenseFigure)
    ->Name("ColorChoice/Fill/Dense")
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(colorChoice, PenDense, Choice::Pen, SessionKind::DenseFigure)
    ->Name("ColorChoice/Pen/Dense")
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(colorChoice, PatternDense, Choice::Pattern, SessionKind::DenseFigure)
    ->Name("ColorChoice/Pattern/Dense")
    ->Unit(benchmark::kMillisecond);

} // namespace TRAZEL_UNITY_ID
