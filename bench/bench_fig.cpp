// Reading and writing a large FIG file: 200,000 objects of every kind (about
// 30 MB) with 20,000 METADATA links. Times come from the benchmarks; peak
// memory comes from running figround (read plus write) and, for comparison,
// `fig2dev -L svg` on the same file under /usr/bin/time -v.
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
#include <QImage>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <benchmark/benchmark.h>

#include <cstdio>

namespace {

constexpr int OBJECT_COUNT = 200000;
constexpr int GROUP = 10; // objects per compound

QString folder() {
  static const QString dir = [] {
    const QString d = QDir::tempPath() + QStringLiteral("/trazel-bench-fig");
    QDir().mkpath(d);
    return d;
  }();
  return dir;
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

FigPoint *zigzag(int x, int y, int n, int step) {
  FigPoint *first = nullptr, *last = nullptr;
  for (int i = 0; i < n; ++i) {
    append_point(x + i * step, y + (i % 2) * step, &last);
    if (!first)
      first = last;
  }
  return first;
}

FigPoint *boxPoints(int x, int y, int w, int h) {
  FigPoint *first = nullptr, *last = nullptr;
  const int pts[5][2] = {{x, y}, {x + w, y}, {x + w, y + h}, {x, y + h}, {x, y}};
  for (const auto &p : pts) {
    append_point(p[0], p[1], &last);
    if (!first)
      first = last;
  }
  return first;
}

FigArrow *arrow() {
  auto *a = new FigArrow;
  a->type = 1;
  a->style = 1;
  a->thickness = 1;
  a->width = 60;
  a->height = 120;
  return a;
}

void factors(FigSpline *s) {
  FigShapeFactor *last = nullptr;
  for (FigPoint *p = s->points; p; p = p->next) {
    auto *f = new FigShapeFactor;
    f->value = (s->subType & 1) ? -0.5 : (p == s->points || !p->next ? 0.0 : 1.0);
    (last ? last->next : s->shapeFactors) = f;
    last = f;
  }
}

// The object number i of the figure; lines of kind 0 link to the box made
// just before them, which gives one link in ten objects.
FigObject *makeObject(CFigContext *ctx, int i, long *lastBoxId) {
  const int x = (i * 37) % 100000, y = (i * 53) % 100000;
  const int depth = i % 1000;
  FigObject *o = nullptr;
  switch (i % 10) {
  case 0: {
    auto *l = new FigLine;
    l->subType = 1;
    l->points = zigzag(x, y, 10, 40);
    l->forwardArrow = arrow();
    if (*lastBoxId > 0) {
      l->points->link = new FigLink(*lastBoxId, l->points);
      l->points->link->targetLeftPointIdx = 1;
    }
    o = l;
    break;
  }
  case 1: {
    auto *l = new FigLine;
    l->subType = 2;
    l->points = boxPoints(x, y, 600, 400);
    o = l;
    break;
  }
  case 2: {
    auto *l = new FigLine;
    l->subType = 3;
    l->points = zigzag(x, y, 7, 50);
    append_point_to_last(x, y, l->points);
    o = l;
    break;
  }
  case 3:
  case 4:
  case 9: {
    auto *s = new FigSpline;
    s->subType = i % 10 == 3 ? 0 : i % 10 == 4 ? 5 : 2;
    s->points = zigzag(x, y, i % 10 == 9 ? 6 : 10, 45);
    factors(s);
    o = s;
    break;
  }
  case 5: {
    auto *e = new FigEllipse;
    e->subType = 1;
    e->center = FigPoint(x, y);
    e->radii = FigPoint(300, 200);
    e->start = FigPoint(x, y);
    e->end = FigPoint(x + 300, y);
    o = e;
    break;
  }
  case 6: {
    auto *a = new FigArc;
    a->centerX = static_cast<float>(x) + 0.5f;
    a->centerY = static_cast<float>(y);
    a->point[0] = FigPoint(x - 300, y);
    a->point[1] = FigPoint(x, y - 300);
    a->point[2] = FigPoint(x + 300, y);
    a->forwardArrow = arrow();
    o = a;
    break;
  }
  case 7: {
    auto *t = new FigText;
    t->fontSize = 12;
    t->fontFlags = 4;
    t->font = i % 35;
    t->x = x;
    t->y = y;
    t->text = QStringLiteral("Label %1").arg(i);
    o = t;
    break;
  }
  case 8: {
    auto *l = new FigLine;
    l->points = boxPoints(x, y, 900, 600);
    if (i % 100 == 8) {
      l->subType = 5;
      l->pic = new FigPic;
      l->pic->fileName = QStringLiteral("tile.png");
    } else {
      l->subType = 4;
      l->radius = 7;
    }
    o = l;
    break;
  }
  }
  o->id = ctx->getNextId();
  o->depth = depth;
  o->thickness = 1;
  o->penColor = i % 32;
  o->fillColor = 7;
  if (i % 10 == 1)
    *lastBoxId = o->id;
  return o;
}

// Writes the figure once per process; returns its size in bytes.
qint64 ensureBigFile() {
  static qint64 size = 0;
  if (size > 0)
    return size;
  quietHooks();
  QImage tile(8, 8, QImage::Format_RGB32);
  tile.fill(Qt::blue);
  tile.save(folder() + QStringLiteral("/tile.png"));
  CFigContext ctx;
  ctx.drawing.userColors.insert(0, QColor(10, 20, 30));
  long lastBox = 0;
  for (int i = 0; i < OBJECT_COUNT; i += GROUP) {
    auto *c = new FigCompound;
    c->id = ctx.getNextId();
    for (int k = 0; k < GROUP; ++k)
      c->members->append(makeObject(&ctx, i + k, &lastBox));
    c->getBounds(&ctx, &c->upperLeft.x, &c->upperLeft.y, &c->lowerRight.x, &c->lowerRight.y, false,
                 true);
    ctx.drawing.objects.append(c);
  }
  for (FigObject *c : ctx.drawing.objects)
    for (FigObject *m : *static_cast<FigCompound *>(c)->members)
      if (m->objectType == O_TEXT)
        pf_textwidth(&ctx, static_cast<FigText *>(m), 1.0);
  if (!write_file(&ctx, bigFile()))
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

// Wall time (s) and peak memory (kB) of a program run under /usr/bin/time -v.
bool timed(const QString &program, const QStringList &args, double *seconds, double *maxRssKb) {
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

} // namespace
