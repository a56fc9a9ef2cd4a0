// Open, save and close of the generated figure through the main window's own
// File menu actions, on the offscreen platform.
//
// Open: File > Open is triggered; its file dialog is answered the way a user
// answers it (the dialog, once shown, gets the file selected and accepted),
// and the time runs until the new document's viewport has been painted.
// Save: File > Save on a modified document (the figure as read, marked
// modified); the time runs until the action returns, the ".bak" copy of the
// previous file included. It is measured at four sizes of the same figure
// mix to show that it grows with the file size and no faster.
// Close: File > Close on a modified document, answering "Save changes?" with
// Discard; the time runs until the document window has been destroyed.
#include "app/QTChildFrm.h"
#include "app/QTMainFrm.h"
#include "bench/app/appBench.h"
#include "bench/bigFigure.h"
#include "model/FigContext.h"
#include "model/hooks.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialogButtonBox>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QFileInfo>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <benchmark/benchmark.h>

namespace TRAZEL_UNITY_ID {

using namespace appbench;

namespace {

constexpr qint64 CLOSE_TIMEOUT_MS = 60000;

// "Save changes?" questions answered through the program's message-box hook.
int hookAnswers = 0;

// Answers the program's modal dialogs as a user would, by their own widgets:
// an open-file dialog gets `openName` selected and its Open button pressed, the
// "Save changes?" box gets Discard. The answer is posted, so it arrives in
// the dialog's own event loop.
class DialogAnswerer : public QObject {
public:
  QString openName;
  int fileDialogsAnswered = 0;
  int saveQuestionsAnswered = 0;

  DialogAnswerer() { qApp->installEventFilter(this); }
  ~DialogAnswerer() override { qApp->removeEventFilter(this); }
  DialogAnswerer(const DialogAnswerer &) = delete;
  DialogAnswerer &operator=(const DialogAnswerer &) = delete;

  bool eventFilter(QObject *watched, QEvent *event) override {
    if (event->type() != QEvent::Show)
      return false;
    if (auto *dialog = qobject_cast<QFileDialog *>(watched)) {
      ++fileDialogsAnswered;
      const QString name = openName;
      QMetaObject::invokeMethod(
          dialog,
          [dialog, name] {
            dialog->selectFile(name);
            auto *buttons = dialog->findChild<QDialogButtonBox *>();
            QPushButton *open = buttons ? buttons->button(QDialogButtonBox::Open) : nullptr;
            if (open && open->isEnabled())
              open->click();
            else
              QMetaObject::invokeMethod(dialog, "accept");
          },
          Qt::QueuedConnection);
    } else if (auto *box = qobject_cast<QMessageBox *>(watched)) {
      if (box->windowTitle() != QStringLiteral("Save changes?"))
        return false;
      ++saveQuestionsAnswered;
      QMetaObject::invokeMethod(
          box,
          [box] {
            if (QAbstractButton *discard = box->button(QMessageBox::Discard))
              discard->click();
          },
          Qt::QueuedConnection);
    }
    return false;
  }
};

// The main window of the file cases, with no document of the figure open.
QTMainFrm *fileWindow() {
  Session *s = session(SessionKind::EmptyDocument);
  if (!s)
    return nullptr;
  // A question asked through the program's message-box hook takes the same
  // answers as the boxes above.
  hooks::windowHooks().messageBox = [](hooks::MessageKind, const QString &title, const QString &,
                                       int, int def) {
    if (title != QStringLiteral("Save changes?"))
      return def;
    ++hookAnswers;
    return int(hooks::Discard);
  };
  hooks::windowHooks().detailedMessageBox = nullptr;
  return s->window.get();
}

// File > Open of `file`; the opened document once painted, else null.
QTChildFrm *openThroughMenu(QTMainFrm *window, DialogAnswerer &answerer, const QString &file) {
  answerer.openName = file;
  PaintWatch watch;
  watch.wantFile = true;
  window->ui.actionOpen->trigger();
  if (!waitForPaint(watch))
    return nullptr;
  return watch.painted;
}

// Makes doc the active document, as clicking into it does, so the File menu
// acts on it.
void activate(QTMainFrm *window, QTChildFrm *doc) {
  for (QMdiSubWindow *sub : window->documentArea->subWindowList())
    if (sub->widget() == doc)
      window->documentArea->setActiveSubWindow(sub);
}

// File > Close of the active document; true once its window is destroyed.
bool closeThroughMenu(QTMainFrm *window, QTChildFrm *doc) {
  QPointer<QTChildFrm> watched(doc);
  activate(window, doc);
  window->ui.actionFileClose->trigger();
  QElapsedTimer timer;
  timer.start();
  while (watched) {
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
    if (timer.elapsed() > CLOSE_TIMEOUT_MS)
      return false;
  }
  return true;
}

double megabytes(const QString &file) {
  return static_cast<double>(QFileInfo(file).size()) / 1e6;
}

void BM_OpenBigFigure(benchmark::State &state) {
  const QString &file = generatedFigure(bigfigure::OBJECT_COUNT);
  QTMainFrm *window = fileWindow();
  if (file.isEmpty() || !window) {
    state.SkipWithError("no figure or no main window");
    return;
  }
  DialogAnswerer answerer;
  for (auto _ : state) {
    QTChildFrm *doc = openThroughMenu(window, answerer, file);
    state.PauseTiming();
    const bool closed = doc && closeThroughMenu(window, doc);
    state.ResumeTiming();
    if (!doc || !closed) {
      state.SkipWithError(doc ? "the document did not close" : "the document was not painted");
      break;
    }
  }
  state.counters["objects"] = bigfigure::OBJECT_COUNT;
  state.counters["MB"] = megabytes(file);
  state.counters["file_dialogs"] = answerer.fileDialogsAnswered;
}

// Save at several sizes: the argument is the number of objects.
void BM_SaveFigure(benchmark::State &state) {
  const int objects = static_cast<int>(state.range(0));
  const QString &file = generatedFigure(objects);
  QTMainFrm *window = fileWindow();
  if (file.isEmpty() || !window) {
    state.SkipWithError("no figure or no main window");
    return;
  }
  DialogAnswerer answerer;
  QTChildFrm *doc = openThroughMenu(window, answerer, file);
  if (!doc) {
    state.SkipWithError("the figure did not open");
    return;
  }
  activate(window, doc);
  if (window->activeMdiChild() != doc) {
    closeThroughMenu(window, doc);
    state.SkipWithError("the figure's window is not the active one");
    return;
  }
  double totalMs = 0.0;
  QElapsedTimer timer;
  for (auto _ : state) {
    state.PauseTiming();
    doc->figContext->setModifiedflag();
    state.ResumeTiming();
    timer.start();
    window->ui.actionSave->trigger();
    totalMs += static_cast<double>(timer.nsecsElapsed()) / 1e6;
    if (doc->figContext->modified) {
      state.SkipWithError("the figure was not saved");
      break;
    }
  }
  const double mb = megabytes(file);
  state.SetComplexityN(QFileInfo(file).size());
  state.counters["objects"] = objects;
  state.counters["MB"] = mb;
  if (state.iterations() > 0 && mb > 0.0)
    state.counters["ms_per_MB"] = totalMs / static_cast<double>(state.iterations()) / mb;
  if (!closeThroughMenu(window, doc))
    state.SkipWithError("the document did not close");
}

void BM_CloseModifiedBigFigure(benchmark::State &state) {
  const QString &file = generatedFigure(bigfigure::OBJECT_COUNT);
  QTMainFrm *window = fileWindow();
  if (file.isEmpty() || !window) {
    state.SkipWithError("no figure or no main window");
    return;
  }
  DialogAnswerer answerer;
  hookAnswers = 0;
  for (auto _ : state) {
    state.PauseTiming();
    QTChildFrm *doc = openThroughMenu(window, answerer, file);
    if (doc)
      doc->figContext->setModifiedflag();
    state.ResumeTiming();
    if (!doc) {
      state.SkipWithError("the figure did not open");
      break;
    }
    if (!closeThroughMenu(window, doc)) {
      state.SkipWithError("the document did not close");
      break;
    }
  }
  // The question is asked once per close, by a box or through the hook.
  state.counters["asked_by_box"] = answerer.saveQuestionsAnswered;
  state.counters["asked_by_hook"] = hookAnswers;
}

} // namespace

BENCHMARK(BM_OpenBigFigure)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_SaveFigure)
    ->Unit(benchmark::kMillisecond)
    ->Arg(25000)
    ->Arg(50000)
    ->Arg(100000)
    ->Arg(200000)
    ->Iterations(5)
    ->Complexity(benchmark::oN);
BENCHMARK(BM_CloseModifiedBigFigure)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace TRAZEL_UNITY_ID
