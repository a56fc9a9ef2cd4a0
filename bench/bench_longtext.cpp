// Very long texts: a figure with a caption of 1 MB or 10 MB on one line (a
// text pasted or read from a file), among the labels of a small drawing. A
// full redraw at zoom 1 into a 1600 x 1200 image at 80 pixels per inch, every
// iteration one pixel beside the last, as scroll steps do; the same at a zoom
// not painted before each time, as zoom steps do; and measuring the text
// after each edit of one of its characters, as typing into it does. Each
// must take time that grows with what shows, not with the length of the text.
#include "fig/fontMetrics.h"
#include "model/FigContext.h"
#include "model/FigObjects.h"
#include "model/u_list.h"
#include "model/w_layers.h"
#include "render/colorFunctions.h"
#include "render/font.h"
#include "render/patterns.h"
#include "render/u_redraw.h"

#include <QImage>
#include <QPainter>
#include <benchmark/benchmark.h>

#include <map>
#include <memory>

namespace TRAZEL_UNITY_ID {

namespace {

constexpr int IMAGE_W = 1600;
constexpr int IMAGE_H = 1200;

// Running prose of `megabytes` MB without a line break, Latin-1 letters
// included: words drawn from a vocabulary, with numbers, so that no stretch
// of it repeats another.
QString prose(int megabytes) {
  static const char *const words[] = {
      "the",        "survey",  "of",    "north",     "bank", "gives", "heights",
      "every",      "third",   "pile",  "caf\u00e9", "on",   "quay",  "and",
      "na\u00efve", "drawing", "shows", "older",     "line", "which", "r\u00e9sum\u00e9",
      "below",      "follows", "river", "AVAWAY",    "To",   "Tyne",  "office",
      "fifty",      "ruffled", "stone", "wall"};
  const qsizetype size = qsizetype(megabytes) * 1024 * 1024;
  QString text;
  text.reserve(size + 64);
  unsigned long long state = 42;
  auto next = [&state] {
    state = state * 6364136223846793005ULL + 1442695040888963407ULL;
    return static_cast<unsigned>(state >> 33);
  };
  while (text.size() < size) {
    const unsigned r = next();
    if (r % 11 == 0)
      text += QString::number(r % 100000);
    else
      text += QString::fromUtf8(words[r % (sizeof(words) / sizeof(words[0]))]);
    text += r % 13 == 0 ? QStringLiteral(", ") : QStringLiteral(" ");
  }
  text.truncate(size);
  return text;
}

FigText *label(const QString &text, int x, int y, int font, int size) {
  auto *t = new FigText;
  t->text = text;
  t->x = x;
  t->y = y;
  t->font = font;
  t->fontSize = size;
  t->fontFlags = 4;
  t->depth = 50;
  return t;
}

// A small drawing: a frame, a few labels, and the long caption across it.
struct LongTextScene {
  CFigContext ctx;
  QImage image{IMAGE_W, IMAGE_H, QImage::Format_RGB32};
  QPainter painter;
  FigText *caption = nullptr; // borrows: the long text, in the drawing

  explicit LongTextScene(int megabytes) {
    set_colors();
    initializePatternBitmaps();
    installFontSubstitutions();
    ctx.pixPerInchX = ctx.pixPerInchY = 80.0f;
    ctx.showMargin = false;
    ctx.gridOn = false;
    auto *frame = new FigLine;
    frame->subType = 2;
    frame->thickness = 2;
    FigPoint *last = nullptr;
    for (const auto &p :
         {std::pair{600, 600}, {20000, 600}, {20000, 16000}, {600, 16000}, {600, 600}}) {
      append_point(p.first, p.second, &last);
      if (!frame->points)
        frame->points = last;
    }
    frame->depth = 60;
    ctx.drawing.objects.append(frame);
    for (int i = 0; i < 40; ++i)
      ctx.drawing.objects.append(label(QStringLiteral("Pile %1: %2 m").arg(i + 1).arg(3.5 + i),
                                       1200 + (i % 8) * 2300, 3000 + (i / 8) * 2400, i % 35,
                                       10 + i % 6));
    caption = label(prose(megabytes), 1200, 1800, 0, 12);
    ctx.drawing.objects.append(caption);
    reset_depths(&ctx);
    add_depth(&ctx, &ctx.drawing.objects);
    painter.begin(&image);
    ctx.setPainter(&painter);
  }
  ~LongTextScene() {
    ctx.setPainter(nullptr);
    painter.end();
  }
};

LongTextScene &scene(int megabytes) {
  static std::map<int, std::unique_ptr<LongTextScene>> scenes;
  std::unique_ptr<LongTextScene> &s = scenes[megabytes];
  if (!s)
    s = std::make_unique<LongTextScene>(megabytes);
  return *s;
}

void BM_LongTextScrolledRedraw(benchmark::State &state) {
  LongTextScene &s = scene(int(state.range(0)));
  s.ctx.zoom = 1.0f;
  s.ctx.shiftX = s.ctx.shiftY = 0;
  // The first paint measures the text; the scroll steps are what is timed.
  redisplay_canvas(&s.ctx, 0, 0, IMAGE_W - 1, IMAGE_H - 1);
  int step = 1;
  for (auto _ : state) {
    s.ctx.shiftX += step;
    step = -step;
    redisplay_canvas(&s.ctx, 0, 0, IMAGE_W - 1, IMAGE_H - 1);
  }
}

void BM_LongTextNewZoomRedraw(benchmark::State &state) {
  LongTextScene &s = scene(int(state.range(0)));
  s.ctx.shiftX = s.ctx.shiftY = 0;
  static int step = 0;
  for (auto _ : state) {
    // Each zoom gives the text a pixel size not painted before: 13, 14, ...
    // pixels for its 12 points.
    s.ctx.zoom = 1.0f + 0.075f * static_cast<float>(++step);
    redisplay_canvas(&s.ctx, 0, 0, IMAGE_W - 1, IMAGE_H - 1);
  }
  state.counters["pixels"] = textPixelSize(&s.ctx, s.caption->fontSize, s.ctx.zoom);
}

void BM_LongTextMeasureAfterEdit(benchmark::State &state) {
  LongTextScene &s = scene(int(state.range(0)));
  s.ctx.zoom = 1.0f;
  FigText *text = s.caption;
  qsizetype at = 0;
  pf_textwidth(&s.ctx, text, 1.0);
  for (auto _ : state) {
    // One character changed somewhere along the text; the copy that the
    // change makes of the characters is the editor's, not the measuring's.
    state.PauseTiming();
    at = (at + 7919) % text->text.size();
    text->text[at] = text->text[at] == u'e' ? u'a' : u'e';
    state.ResumeTiming();
    pf_textwidth(&s.ctx, text, 1.0);
    benchmark::DoNotOptimize(text->length);
  }
}

} // namespace

BENCHMARK(BM_LongTextScrolledRedraw)
    ->ArgNames({"MB"})
    ->Arg(1)
    ->Arg(10)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);
BENCHMARK(BM_LongTextNewZoomRedraw)
    ->ArgNames({"MB"})
    ->Arg(1)
    ->Arg(10)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);
BENCHMARK(BM_LongTextMeasureAfterEdit)
    ->ArgNames({"MB"})
    ->Arg(1)
    ->Arg(10)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);

} // namespace TRAZEL_UNITY_ID
