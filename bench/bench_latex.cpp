// figrender on a figure gnuplot makes with its FIG terminal and LaTeX texts
// (textspecial): the whole process, LaTeX previews included, against the
// same figure with the LaTeX flags cleared. Then figrender on the 300-node
// graph graphviz lays out (bench/graphvizFigure.h), whose labels are all
// LaTeX texts and three in four of which fail to typeset. Preview folders go
// below the benchmark's private folder.
#include "bench/benchFolder.h"
#include "bench/graphvizFigure.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QStandardPaths>
#include <benchmark/benchmark.h>

namespace TRAZEL_UNITY_ID {

namespace {

bool run(const QString &program, const QStringList &args, const QString &tmp = QString()) {
  QProcess p;
  p.setStandardInputFile(QProcess::nullDevice());
  p.setProcessChannelMode(QProcess::ForwardedErrorChannel);
  p.setStandardOutputFile(QProcess::nullDevice());
  if (!tmp.isEmpty()) {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("TMPDIR"), tmp);
    p.setProcessEnvironment(env);
  }
  p.start(program, args);
  return p.waitForFinished(120000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
}

// The gnuplot figure, once; empty when gnuplot is missing or failed.
QString gnuplotFigure(bool latex) {
  const QString file =
      benchfolder::path() + (latex ? QStringLiteral("/plot-tex.fig") : QStringLiteral("/plot.fig"));
  if (QFile::exists(file))
    return file;
  const QString script =
      QStringLiteral("set terminal fig %1; set output '%2'; set title '$\\sin x$ and $x^2$'; "
                     "set xlabel '$x$'; set ylabel '$f(x)$'; "
                     "plot sin(x) title '$\\sin x$', x**2/50 title '$x^2/50$'")
          .arg(latex ? QStringLiteral("textspecial") : QStringLiteral("textnormal"), file);
  return run(QStringLiteral("gnuplot"), {QStringLiteral("-e"), script}) ? file : QString();
}

QString figrenderProgram() {
  const QString beside = QCoreApplication::applicationDirPath() + QStringLiteral("/figrender");
  return QFile::exists(beside)
             ? beside
             : QCoreApplication::applicationDirPath() + QStringLiteral("/../figrender");
}

void figrenderCase(benchmark::State &state, bool latex) {
  const QString figrender = figrenderProgram();
  for (const char *tool : {"gnuplot", "latex", "dvips", "gs"})
    if (QStandardPaths::findExecutable(QString::fromLatin1(tool)).isEmpty()) {
      state.SkipWithError("gnuplot, latex, dvips or gs missing");
      return;
    }
  const QString fig = gnuplotFigure(latex);
  if (fig.isEmpty()) {
    state.SkipWithError("gnuplot failed");
    return;
  }
  const QString png = benchfolder::path() + QStringLiteral("/plot.png");
  for (auto _ : state)
    if (!run(figrender, {fig, png}, benchfolder::path())) {
      state.SkipWithError("figrender failed");
      break;
    }
}

void BM_FigrenderGnuplotLatex(benchmark::State &state) {
  figrenderCase(state, true);
}
void BM_FigrenderGnuplotPlain(benchmark::State &state) {
  figrenderCase(state, false);
}

// The whole figrender process on the graphviz graph: every valid label
// previewed, the others plain.
void BM_FigrenderGraphvizLatex(benchmark::State &state) {
  for (const char *tool : {"dot", "latex", "dvips", "gs"})
    if (QStandardPaths::findExecutable(QString::fromLatin1(tool)).isEmpty()) {
      state.SkipWithError("dot, latex, dvips or gs missing");
      return;
    }
  const QString fig = benchfolder::path() + QStringLiteral("/graph.fig");
  if (!QFile::exists(fig) && !graphvizfigure::write(fig)) {
    state.SkipWithError("dot failed");
    return;
  }
  const QString png = benchfolder::path() + QStringLiteral("/graph.png");
  for (auto _ : state)
    if (!run(figrenderProgram(), {fig, png}, benchfolder::path())) {
      state.SkipWithError("figrender failed");
      break;
    }
  state.counters["latex_texts"] = graphvizfigure::NODES;
}

} // namespace

BENCHMARK(BM_FigrenderGnuplotLatex)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_FigrenderGnuplotPlain)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_FigrenderGraphvizLatex)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace TRAZEL_UNITY_ID
