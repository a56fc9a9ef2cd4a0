// Opening a big figure as the program starts with it on its command line:
// how long until the main window has been painted ("shown_ms"), the longest
// time the GUI thread went without handling events from the start to the
// document's first paint ("freeze_ms"), and the time to that paint
// ("opened_ms"); and the longest freeze and the time from the start of the
// event loop to the end of the read, before the figure is first painted
// ("read_freeze_ms", "read_ms"). On the dense drawing-like figure
// (bench/realFigure.h) and on a figure of about 200 MB made of its objects over and over.
//
// The cancel case opens the 200 MB figure from a running window, presses
// the progress dialog's Cancel halfway through and reports the longest
// freeze and the time from the click until the window is idle again.
#include "app/QTChildFrm.h"
#include "app/QTMainFrm.h"
#include "app/run.h"
#include "bench/app/appBench.h"
#include "bench/app/freezeMeter.h"
#include "bench/realFigure.h"
#include "model/hooks.h"
#include "model/logging.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QMdiArea>
#include <QProgressDialog>
#include <QPushButton>
#include <QTimer>
#include <benchmark/benchmark.h>

namespace TRAZEL_UNITY_ID {

using namespace appbench;

namespace {

constexpr qint64 BIG_BYTES = 200LL << 20;
constexpr qint64 OPEN_TIMEOUT_MS = 600000;

// The dense figure's objects repeated until the file holds BIG_BYTES; the
// header and colour definitions once. Empty when it could not be written.
const QString &hugeFigure() {
  static QString path;
  static bool tried = false;
  if (tried)
    return path;
  tried = true;
  const QString &dense = generatedRealFigure(realfigure::OBJECT_COUNT, 0, true);
  QFile in(dense);
  if (dense.isEmpty() || !in.open(QIODevice::ReadOnly))
    return path;
  const QByteArray bytes = in.readAll();
  // The objects start at the first line after the resolution line that is
  // neither a comment nor a colour definition.
  qsizetype at = 0;
  int headerLines = 0;
  while (at < bytes.size()) {
    const qsizetype end = bytes.indexOf('\n', at);
    if (end < 0)
      return path;
    const QByteArray line = bytes.mid(at, end - at);
    if (!line.startsWith('#'))
      ++headerLines;
    if (headerLines > 8 && !line.startsWith('#') && !line.startsWith("0 "))
      break;
    at = end + 1;
  }
  const QByteArray header = bytes.left(at), objects = bytes.mid(at);
  const QString name = workDir() + QStringLiteral("/huge.fig");
  QFile out(name);
  if (objects.isEmpty() || !out.open(QIODevice::WriteOnly) || out.write(header) < 0)
    return path;
  for (qint64 written = header.size(); written < BIG_BYTES; written += objects.size())
    if (out.write(objects) < 0)
      return path;
  if (!out.flush())
    return path;
  path = name;
  return path;
}

// The first paint of any part of the main window, and the end of the read:
// the figure's document window is shown (to its sub-window, before it is
// sized and painted) as soon as it has been read.
class OpenSteps : public QObject {
public:
  OpenSteps(QElapsedTimer &clock, FreezeMeter &reading) : clock_(clock), reading_(reading) {
    qApp->installEventFilter(this);
  }
  ~OpenSteps() override { qApp->removeEventFilter(this); }
  OpenSteps(const OpenSteps &) = delete;
  OpenSteps &operator=(const OpenSteps &) = delete;
  bool eventFilter(QObject *watched, QEvent *event) override {
    if (event->type() == QEvent::Paint && firstPaintMs < 0 && mainWnd) {
      auto *widget = qobject_cast<QWidget *>(watched);
      if (widget && widget->window() == mainWnd)
        firstPaintMs = static_cast<double>(clock_.nsecsElapsed()) / 1e6;
    } else if (event->type() == QEvent::ShowToParent && reading_.running()) {
      auto *doc = qobject_cast<QTChildFrm *>(watched);
      if (doc && !doc->untitled)
        reading_.stop();
    }
    return false;
  }
  double firstPaintMs = -1;

private:
  QElapsedTimer &clock_;
  FreezeMeter &reading_;
};

void answerDefaults() {
  hooks::windowHooks().messageBox = [](hooks::MessageKind, const QString &, const QString &, int,
                                       int def) { return def; };
  hooks::windowHooks().detailedMessageBox = nullptr;
}

void openCase(benchmark::State &state, const QString &file) {
  if (file.isEmpty()) {
    state.SkipWithError("the figure could not be written");
    return;
  }
  releaseSession();
  double shown = 0, freeze = 0, opened = 0, readFreeze = 0, read = 0;
  for (auto _ : state) {
    QElapsedTimer clock;
    clock.start();
    FreezeMeter freezes, reading;
    freezes.start();
    OpenSteps steps(clock, reading);
    PaintWatch watch;
    watch.wantFile = true;
    Session s;
    QByteArray program("trazel"), path = QFile::encodeName(file);
    char *argv[] = {program.data(), path.data(), nullptr};
    s.window = std::make_unique<QTMainFrm>();
    answerDefaults();
    mainWnd = s.window.get();
    s.window->show();
    startSession(s.window.get(), 2, argv);
    // The read starts once the event loop runs.
    reading.start();
    QElapsedTimer waited;
    waited.start();
    while (!watch.painted && waited.elapsed() < OPEN_TIMEOUT_MS)
      QCoreApplication::processEvents(QEventLoop::AllEvents);
    opened = static_cast<double>(clock.nsecsElapsed()) / 1e6;
    freezes.stop();
    reading.stop();
    shown = steps.firstPaintMs;
    readFreeze = reading.longestFreezeMs();
    read = reading.busyMs();
    freeze = freezes.longestFreezeMs();
    state.PauseTiming();
    const bool ok = watch.painted != nullptr;
    shutDown(s);
    state.ResumeTiming();
    if (!ok) {
      state.SkipWithError("the document was not painted");
      return;
    }
  }
  state.counters["shown_ms"] = shown;
  state.counters["freeze_ms"] = freeze;
  state.counters["opened_ms"] = opened;
  state.counters["read_freeze_ms"] = readFreeze;
  state.counters["read_ms"] = read;
  state.counters["MB"] = static_cast<double>(QFile(file).size()) / (1 << 20);
}

// The start-up alone, with a figure read at once: what the freezes of the big
// ones are to be compared with.
void BM_OpenFromCommandLineSmallFigure(benchmark::State &state) {
  openCase(state, generatedRealFigure(100, 0, true));
}

void BM_OpenFromCommandLineDenseFigure(benchmark::State &state) {
  openCase(state, generatedRealFigure(realfigure::OBJECT_COUNT, 0, true));
}

void BM_OpenFromCommandLine200MB(benchmark::State &state) {
  openCase(state, hugeFigure());
}

void BM_Open200MBCancelledHalfway(benchmark::State &state) {
  const QString &file = hugeFigure();
  if (file.isEmpty()) {
    state.SkipWithError("the figure could not be written");
    return;
  }
  releaseSession();
  Session s;
  if (!startUp(s, QString())) {
    shutDown(s);
    state.SkipWithError("the window did not start");
    return;
  }
  double freeze = 0, afterClick = 0;
  for (auto _ : state) {
    QElapsedTimer clicked;
    bool pressed = false;
    QTimer halfway;
    halfway.setInterval(5);
    QObject::connect(&halfway, &QTimer::timeout, [&] {
      for (QWidget *w : QApplication::topLevelWidgets()) {
        auto *dialog = qobject_cast<QProgressDialog *>(w);
        if (pressed || !dialog || !dialog->isVisible() || dialog->value() < 500)
          continue;
        if (auto *cancel = dialog->findChild<QPushButton *>()) {
          pressed = true;
          clicked.start();
          cancel->click();
        }
      }
    });
    halfway.start();
    FreezeMeter freezes;
    freezes.start();
    s.window->openFile(QFile::encodeName(file).constData());
    const bool read = s.window->findMdiChild(file) != nullptr;
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
    freezes.stop();
    afterClick = pressed ? static_cast<double>(clicked.nsecsElapsed()) / 1e6 : -1;
    freeze = freezes.longestFreezeMs();
    if (read || !pressed) {
      state.SkipWithError("the read was not cancelled");
      break;
    }
  }
  shutDown(s);
  state.counters["freeze_ms"] = freeze;
  state.counters["click_to_idle_ms"] = afterClick;
}

} // namespace

BENCHMARK(BM_OpenFromCommandLineSmallFigure)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_OpenFromCommandLineDenseFigure)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_OpenFromCommandLine200MB)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_Open200MBCancelledHalfway)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace TRAZEL_UNITY_ID
