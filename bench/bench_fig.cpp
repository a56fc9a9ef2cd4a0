// Reading and writing a large FIG file: 200,000 objects of every kind (about
// 34 MB) with 20,000 METADATA links and 2,000 boxes showing one picture file;
// and reading the same figure with a third of its picture boxes naming no
// file or a missing one.
// Times come from the benchmarks; peak memory comes from running figround
// (read plus write) and, for comparison, `fig2dev -L svg` on the same file
// under /usr/bin/time -v. The read includes closing the document again.
#include "bench/benchFolder.h"
#include "bench/bigFigure.h"
#include "bench/realFigure.h"
#include "fig/f_read.h"
#include "fig/f_save.h"
#include "model/FigContext.h"
#include "model/FigObjects.h"
#include "model/hooks.h"
#include "model/settings.h"
#include "model/u_list.h"
#include "render/font.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFontMetrics>
#include <QImage>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>

namespace TRAZEL_UNITY_ID {

namespace {

using bigfigure::OBJECT_COUNT;

QString folder() {
  return benchfolder::path();
}
QString bigFile() {
  return folder() + QStringLiteral("/big.fig");
}

void quietHooks() {
  hooks::WindowHooks &h = hooks::windowHooks();
  h.showStatus = [](const QString &, int) {};
  h.messageBox = [](hooks::MessageKind, const QString &, const QString &, int, int def) {
    return def;
  };
  h.layersChanged = [](CFigContext *) {};
}

// Writes the figure once per process; returns its size in bytes.
qint64 ensureBigFile() {
  static qint64 size = 0;
  if (size > 0)
    return size;
  quietHooks();
  if (!bigfigure::write(bigFile()))
    std::fprintf(stderr, "could not write %s\n", qPrintable(bigFile()));
  size = QFile(bigFile()).size();
  return size;
}

void BM_ReadFig(benchmark::State &state) {
  const qint64 bytes = ensureBigFile();
  quietHooks();
  for (auto _ : state) {
    CFigContext ctx;
    if (!load_file(&ctx, bigFile()))
      state.SkipWithError("read failed");
    benchmark::DoNotOptimize(ctx.drawing.objects.size());
  }
  state.SetBytesProcessed(state.iterations() * bytes);
  state.counters["objects"] = OBJECT_COUNT;
}
BENCHMARK(BM_ReadFig)->Unit(benchmark::kMillisecond)->Iterations(3);

QString missingPicturesFile() {
  return folder() + QStringLiteral("/big-missing-pictures.fig");
}

qint64 ensureMissingPicturesFile() {
  static qint64 size = 0;
  if (size > 0)
    return size;
  quietHooks();
  if (!bigfigure::write(missingPicturesFile(), OBJECT_COUNT, bigfigure::Pictures::ThirdMissing))
    std::fprintf(stderr, "could not write %s\n", qPrintable(missingPicturesFile()));
  size = QFile(missingPicturesFile()).size();
  return size;
}

// To be set against BM_ReadFig: a picture that is not there should cost about
// what one that is there costs.
void BM_ReadFigMissingPictures(benchmark::State &state) {
  const qint64 bytes = ensureMissingPicturesFile();
  quietHooks();
  for (auto _ : state) {
    CFigContext ctx;
    if (!load_file(&ctx, missingPicturesFile()))
      state.SkipWithError("read failed");
    benchmark::DoNotOptimize(ctx.drawing.objects.size());
  }
  state.SetBytesProcessed(state.iterations() * bytes);
  state.counters["objects"] = OBJECT_COUNT;
}
BENCHMARK(BM_ReadFigMissingPictures)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_WriteFig(benchmark::State &state) {
  const qint64 bytes = ensureBigFile();
  quietHooks();
  CFigContext ctx;
  load_file(&ctx, bigFile());
  const QString out = folder() + QStringLiteral("/written.fig");
  for (auto _ : state) {
    if (!write_file(&ctx, out))
      state.SkipWithError("write failed");
  }
  state.SetBytesProcessed(state.iterations() * bytes);
}
BENCHMARK(BM_WriteFig)->Unit(benchmark::kMillisecond)->Iterations(3);

// Wall time (s) and peak memory (kB) of a program run under /usr/bin/time -v,
// and the processor time (user plus system, s) when asked.
bool timed(const QString &program, const QStringList &args, double *seconds, double *maxRssKb,
           double *cpuSeconds = nullptr) {
  QProcess p;
  p.setProcessChannelMode(QProcess::SeparateChannels);
  p.start(QStringLiteral("/usr/bin/time"), QStringList{QStringLiteral("-v"), program} + args);
  if (!p.waitForStarted(30000) || !p.waitForFinished(600000))
    return false;
  const QString err = QString::fromLocal8Bit(p.readAllStandardError());
  const QRegularExpression wall(
      QStringLiteral(R"(Elapsed \(wall clock\) time \([^)]*\): (?:(\d+):)?(\d+):([\d.]+))"));
  const QRegularExpression rss(QStringLiteral(R"(Maximum resident set size \(kbytes\): (\d+))"));
  const auto w = wall.match(err), r = rss.match(err);
  if (!w.hasMatch() || !r.hasMatch())
    return false;
  *seconds =
      w.captured(1).toDouble() * 3600 + w.captured(2).toDouble() * 60 + w.captured(3).toDouble();
  *maxRssKb = r.captured(1).toDouble();
  if (cpuSeconds) {
    const QRegularExpression user(QStringLiteral(R"(User time \(seconds\): ([\d.]+))"));
    const QRegularExpression system(QStringLiteral(R"(System time \(seconds\): ([\d.]+))"));
    *cpuSeconds = user.match(err).captured(1).toDouble() + system.match(err).captured(1).toDouble();
  }
  return p.exitCode() == 0;
}

// figround (read plus write, a whole process) against fig2dev -L svg.
void BM_FigroundAgainstFig2dev(benchmark::State &state) {
  ensureBigFile();
  // The tools are built beside the bench folder.
  QString figround = QCoreApplication::applicationDirPath() + QStringLiteral("/figround");
  if (!QFile::exists(figround))
    figround = QCoreApplication::applicationDirPath() + QStringLiteral("/../figround");
  const QString fig2dev = QStandardPaths::findExecutable(QStringLiteral("fig2dev"));
  if (fig2dev.isEmpty() || !QFile::exists(QStringLiteral("/usr/bin/time"))) {
    state.SkipWithError("fig2dev or /usr/bin/time missing");
    return;
  }
  double ours = 0, oursRss = 0, theirs = 0, theirsRss = 0;
  for (auto _ : state) {
    if (!timed(figround, {bigFile(), folder() + QStringLiteral("/rt.fig")}, &ours, &oursRss) ||
        !timed(fig2dev,
               {QStringLiteral("-L"), QStringLiteral("svg"), bigFile(),
                folder() + QStringLiteral("/big.svg")},
               &theirs, &theirsRss))
      state.SkipWithError("a program failed");
  }
  state.counters["figround_s"] = ours;
  state.counters["figround_maxrss_MB"] = oursRss / 1024.0;
  state.counters["fig2dev_svg_s"] = theirs;
  state.counters["fig2dev_svg_maxrss_MB"] = theirsRss / 1024.0;
  state.counters["file_MB"] = static_cast<double>(QFile(bigFile()).size()) / 1048576.0;
}
BENCHMARK(BM_FigroundAgainstFig2dev)->Unit(benchmark::kMillisecond)->Iterations(1);

// figround (read plus write) against `fig2dev -L svg` on the drawing-like
// figure of bench/realFigure.h (200,000 objects), both in one run, each whole
// process timed from start to exit, three times in turn: the best wall and
// processor time of each, its peak memory (from /usr/bin/time -v), and how
// many times faster figround is (on a busy machine the processor times are
// the steadier comparison).
void BM_FigroundAgainstFig2devReal(benchmark::State &state) {
  const QString real = folder() + QStringLiteral("/real.fig");
  quietHooks();
  if (!QFile::exists(real) && !realfigure::write(real)) {
    state.SkipWithError("could not write the figure");
    return;
  }
  QString figround = QCoreApplication::applicationDirPath() + QStringLiteral("/figround");
  if (!QFile::exists(figround))
    figround = QCoreApplication::applicationDirPath() + QStringLiteral("/../figround");
  const QString fig2dev = QStandardPaths::findExecutable(QStringLiteral("fig2dev"));
  if (fig2dev.isEmpty() || !QFile::exists(QStringLiteral("/usr/bin/time"))) {
    state.SkipWithError("fig2dev or /usr/bin/time missing");
    return;
  }
  const QStringList ourArgs{real, folder() + QStringLiteral("/real-round.fig")};
  const QStringList theirArgs{QStringLiteral("-L"), QStringLiteral("svg"), real,
                              folder() + QStringLiteral("/real.svg")};
  struct Program {
    QString path;
    QStringList args;
    double wall = 1e9, cpu = 1e9, rss = 0;
  } programs[2] = {{figround, ourArgs}, {fig2dev, theirArgs}};
  for (auto _ : state) {
    for (int round = 0; round < 3; ++round)
      for (Program &program : programs) {
        double seconds = 0, rss = 0, cpu = 0;
        QElapsedTimer clock;
        clock.start();
        if (!timed(program.path, program.args, &seconds, &rss, &cpu)) {
          state.SkipWithError("a program failed");
          return;
        }
        program.wall = std::min(program.wall, clock.nsecsElapsed() / 1e9);
        program.cpu = std::min(program.cpu, cpu);
        program.rss = std::max(program.rss, rss);
      }
  }
  const Program &ours = programs[0], &theirs = programs[1];
  state.counters["figround_s"] = ours.wall;
  state.counters["figround_cpu_s"] = ours.cpu;
  state.counters["figround_maxrss_MB"] = ours.rss / 1024.0;
  state.counters["fig2dev_svg_s"] = theirs.wall;
  state.counters["fig2dev_svg_cpu_s"] = theirs.cpu;
  state.counters["fig2dev_svg_maxrss_MB"] = theirs.rss / 1024.0;
  state.counters["times_faster"] = theirs.wall / ours.wall;
  state.counters["times_faster_cpu"] = theirs.cpu / ours.cpu;
  state.counters["file_MB"] = static_cast<double>(QFile(real).size()) / 1048576.0;
}
BENCHMARK(BM_FigroundAgainstFig2devReal)->Unit(benchmark::kMillisecond)->Iterations(1);

// What measuring the texts of the drawing-like figure costs in font engines
// alone: its texts use every font at 23 sizes, and the engine of a font at a
// size is made once, through fontconfig, before any text is measured with
// it. Every iteration asks for sizes not asked for before, as a read of the
// figure at a new zoom or in a new process does; `engines` is the count made.
void BM_FontEnginesOfEveryFontAtTwentyThreeSizes(benchmark::State &state) {
  static int firstSize = 200;
  constexpr int SIZES = 23;
  for (auto _ : state) {
    for (int font = 0; font < FONTMAP_COUNT; ++font)
      for (int size = firstSize; size < firstSize + SIZES; ++size) {
        const QFontMetrics metrics(screenFont(font, size));
        benchmark::DoNotOptimize(metrics.ascent());
      }
    firstSize += SIZES;
  }
  state.counters["engines"] = FONTMAP_COUNT * SIZES;
}
BENCHMARK(BM_FontEnginesOfEveryFontAtTwentyThreeSizes)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);

} // namespace

} // namespace TRAZEL_UNITY_ID
