// Export through the option objects of the export dialog against fig2dev run
// directly on the same file, on the saved 200,000-object figure of
// bench/bigFigure.h; the same with one "Grüße" text added, which sends the
// export through the re-encoded copy; the drawing-like figure of
// bench/realFigure.h, whose every style, fill, arrowhead, picture and font
// gives fig2dev its slow paths; the parameter line on the thin-line figure and
// on the small export figure of the tests; the LaTeX routes on that small
// figure.
//
// The option objects are made by the row factory the dialog uses, on the
// dialog's own form; a row whose class is not there yet is skipped. Every
// case is measured in wall time: the work is fig2dev's, in another process.
#include "bench/app/appBench.h"
#include "bench/bigFigure.h"
#include "bench/realFigure.h"
#include "export/ExportOptions.h"
#include "export/exportRun.h"
#include "export/formatRows.h"
#include "export/texRoute.h"
#include "fig/externalPrograms.h"
#include "fig/f_read.h"
#include "model/FigContext.h"
#include "model/hooks.h"
#include "ui_ExportDlg.h"

#include <QDialog>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <benchmark/benchmark.h>

#include <memory>

namespace TRAZEL_UNITY_ID {

namespace {

// The small figure of the export tests (an arrowed polyline, a filled box,
// "Hello", "Grüße", the LaTeX text "$x^2$").
constexpr const char *SMALL_FIGURE =
    "#FIG 3.2  Produced by Trazel\nPortrait\nCenter\nMetric\nA4\n100.00\nSingle\n-2\n1200 2\n"
    "2 1 0 2 0 7 50 -1 -1 0.000 0 0 -1 1 0 2\n\t1 1 1.00 60.00 120.00\n\t 1200 1200 3600 1200\n"
    "2 2 0 1 0 4 50 -1 20 0.000 0 0 -1 0 0 5\n"
    "\t 1200 1800 3000 1800 3000 3000 1200 3000 1200 1800\n"
    "4 0 0 50 -1 0 12 0.0000 4 135 450 1200 3600 Hello\\001\n"
    "4 0 0 50 -1 0 12 0.0000 4 135 450 1200 4000 Gr\xc3\xbc\xc3\x9f"
    "e\\001\n"
    "4 0 0 50 -1 0 12 0.0000 2 135 450 1200 4400 $x^2$\\001\n";

enum class Variant { Saved, WithGrusse, WithGrusseLatin1, Drawing };

// The big figure as saved (UTF-8, plain ASCII here), or with one "Grüße"
// text added in UTF-8 or in ISO 8859-1.
QString figure(Variant variant) {
  static QMap<int, QString> made;
  const int key = int(variant);
  if (made.contains(key))
    return made[key];
  if (variant == Variant::Drawing)
    return made[key] = appbench::generatedRealFigure(realfigure::OBJECT_COUNT);
  const QString saved = appbench::generatedFigure(bigfigure::OBJECT_COUNT);
  if (saved.isEmpty() || variant == Variant::Saved)
    return made[key] = saved;
  QFile in(saved);
  if (!in.open(QIODevice::ReadOnly))
    return made[key] = QString();
  QByteArray bytes = in.readAll();
  bytes += variant == Variant::WithGrusse
               ? QByteArray("4 0 0 50 -1 0 12 0.0000 4 135 450 1200 3600 Gr\xc3\xbc\xc3\x9f"
                            "e\\001\n")
               : QByteArray("4 0 0 50 -1 0 12 0.0000 4 135 450 1200 3600 Gr\xfc\xdf"
                            "e\\001\n");
  const QString path =
      appbench::workDir() + (variant == Variant::WithGrusse ? QStringLiteral("/big-utf8.fig")
                                                            : QStringLiteral("/big-latin1.fig"));
  QFile out(path);
  const bool ok = out.open(QIODevice::WriteOnly) && out.write(bytes) == bytes.size();
  return made[key] = ok ? path : QString();
}

QString smallFigure() {
  static QString path;
  if (path.isEmpty()) {
    const QString p = appbench::workDir() + QStringLiteral("/small.fig");
    QFile f(p);
    const QByteArray bytes(SMALL_FIGURE);
    if (f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size())
      path = p;
  }
  return path;
}

// The export dialog's form with the option object of one row, bound to a
// document read from a file.
struct BoundRow {
  QDialog dialog;
  Ui_ExportDlgForm form;
  CFigContext doc;
  std::unique_ptr<ExportOptions> options; // owns
  bool read = false;

  BoundRow(int row, const QString &file) {
    form.setupUi(&dialog);
    read = !file.isEmpty() && load_file(&doc, file);
    options.reset(createExportOptions(row, &form));
    if (options && read) {
      options->initializeValues(&doc);
      options->setWidgetState();
    }
  }

  // False, with the reason given to state, when the case cannot run.
  bool usable(benchmark::State &state) const {
    if (!options)
      state.SkipWithError("no option class for this row yet");
    else if (!read)
      state.SkipWithError("figure not read");
    return options && read;
  }
};

// Failures end the case rather than wait for a box nobody answers.
struct QuietBoxes {
  hooks::WindowHooks saved = hooks::windowHooks();
  QString lastBox;
  QuietBoxes() {
    hooks::windowHooks().messageBox = [this](hooks::MessageKind, const QString &,
                                             const QString &text, int, int defaultButton) {
      lastBox = text;
      return defaultButton;
    };
  }
  ~QuietBoxes() { hooks::windowHooks() = saved; }
};

const struct {
  int row;
  const char *language;
  const char *suffix;
} EXPORTED[] = {{EXPORT_ROW_POSTSCRIPT, "ps", "ps"},
                {EXPORT_ROW_SVG, "svg", "svg"},
                {EXPORT_ROW_EPS, "eps", "eps"},
                {EXPORT_ROW_DXF, "dxf", "dxf"}};

// Case 0: the thin-line figure as saved; 1: the same on the copy path; 2:
// the drawing-like figure (every style, fill, arrowhead, picture and font).
Variant variantOf(int index, int figureCase) {
  if (figureCase == 2)
    return Variant::Drawing;
  if (figureCase == 0)
    return Variant::Saved;
  // fig2dev reads SVG texts as UTF-8: its copy path is an ISO 8859-1 file.
  return EXPORTED[index].row == EXPORT_ROW_SVG ? Variant::WithGrusseLatin1 : Variant::WithGrusse;
}

QString outputFile(int index) {
  return appbench::workDir() + QStringLiteral("/out.") + QLatin1String(EXPORTED[index].suffix);
}

// fig2dev alone, on the file the export reads.
void BM_Fig2devDirect(benchmark::State &state) {
  const int index = int(state.range(0));
  const QString fig = figure(variantOf(index, int(state.range(1))));
  if (fig.isEmpty()) {
    state.SkipWithError("figure not written");
    return;
  }
  const QStringList args{QStringLiteral("-L"), QLatin1String(EXPORTED[index].language), fig,
                         outputFile(index)};
  for (auto _ : state) {
    const ProgramOutcome outcome =
        runProgram(QStringLiteral("fig2dev"), args, EXPORT_PROGRAM_TIMEOUT_MS);
    if (!outcome.succeeded()) {
      state.SkipWithError("fig2dev failed");
      return;
    }
  }
  state.SetLabel(EXPORTED[index].language);
}

// The whole export of the row's option object: parameters, the copy when
// needed, fig2dev in the private folder, the result delivered.
void BM_ExportThroughOptions(benchmark::State &state) {
  const int index = int(state.range(0));
  const QString fig = figure(variantOf(index, int(state.range(1))));
  BoundRow bound(EXPORTED[index].row, fig);
  if (!bound.usable(state))
    return;
  QuietBoxes boxes;
  for (auto _ : state) {
    if (!bound.options->doExport(fig, outputFile(index))) {
      state.SkipWithError(("export failed: " + boxes.lastBox.toStdString()).c_str());
      return;
    }
  }
  state.SetLabel(EXPORTED[index].language);
}

// The re-encoded copy alone.
void BM_Fig2devInputCopy(benchmark::State &state) {
  const QString fig = figure(Variant::WithGrusse);
  if (fig.isEmpty()) {
    state.SkipWithError("figure not written");
    return;
  }
  QuietBoxes boxes;
  for (auto _ : state) {
    ExportRun run;
    const QString copy = run.fig2devInput(fig, QStringLiteral("ps"));
    // "Grüße" is two bytes shorter in ISO 8859-1; the picture names longer.
    if (copy == fig || QFileInfo(copy).size() < QFileInfo(fig).size() - 2) {
      state.SkipWithError("no complete copy made");
      return;
    }
  }
}

// The parameter line the dialog shows after every change of an option.
void BM_ParameterLine(benchmark::State &state) {
  const int row = int(state.range(0));
  const bool big = state.range(1) != 0;
  BoundRow bound(row, big ? figure(Variant::Saved) : smallFigure());
  if (!bound.usable(state))
    return;
  QString text;
  for (auto _ : state) {
    text = bound.options->getFig2devParameters().text();
    benchmark::DoNotOptimize(text);
  }
  state.SetLabel(exportRowText(row).toStdString() + ": " + text.toStdString());
}

// The LaTeX routes on the small figure.
void BM_TexRoute(benchmark::State &state) {
  const QString fig = smallFigure();
  CFigContext doc;
  if (fig.isEmpty() || !load_file(&doc, fig)) {
    state.SkipWithError("figure not read");
    return;
  }
  TexRouteRequest request;
  request.figFile = fig;
  request.output = TexRouteOutput(state.range(0));
  const char *suffix[] = {"ps", "pdf", "eps", "png"};
  request.exportFile =
      appbench::workDir() + QStringLiteral("/route.") + QLatin1String(suffix[state.range(0)]);
  request.gsDevice = QStringLiteral("png16m");
  request.resolution = 300;
  request.paperIndex = doc.paperIndex;
  request.landscape = doc.landscape;
  QuietBoxes boxes;
  for (auto _ : state) {
    QFile::remove(request.exportFile);
    if (!runTexRoute(request) || !QFileInfo(request.exportFile).size()) {
      state.SkipWithError(("route failed: " + boxes.lastBox.toStdString()).c_str());
      return;
    }
  }
  state.SetLabel(suffix[state.range(0)]);
}

void exportCases(benchmark::internal::Benchmark *b) {
  for (int figureCase = 0; figureCase <= 2; ++figureCase)
    for (int i = 0; i < int(std::size(EXPORTED)); ++i)
      b->Args({i, figureCase});
  b->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
}

void rowCases(benchmark::internal::Benchmark *b) {
  for (int big = 0; big <= 1; ++big)
    for (int row = 0; row < EXPORT_FORMAT_ROWS; ++row)
      b->Args({row, big});
  b->Unit(benchmark::kMicrosecond);
}

} // namespace

BENCHMARK(BM_Fig2devDirect)->Apply(exportCases);
BENCHMARK(BM_ExportThroughOptions)->Apply(exportCases);
BENCHMARK(BM_Fig2devInputCopy)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(10);
BENCHMARK(BM_ParameterLine)->Apply(rowCases);
BENCHMARK(BM_TexRoute)
    ->DenseRange(0, 3)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(5);

} // namespace TRAZEL_UNITY_ID
