// Shared helpers of the window-side benchmarks (see appBench.h).
#include "bench/app/appBench.h"

#include "app/QTChildFrm.h"
#include "app/QTMainFrm.h"
#include "app/globals.h"
#include "app/run.h"
#include "bench/bigFigure.h"
#include "bench/crossingFigure.h"
#include "bench/realFigure.h"
#include "model/FigContext.h"
#include "model/hooks.h"
#include "model/logging.h"

#include <QApplication>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QFile>
#include <QKeyEvent>
#include <QMap>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QScrollBar>
#include <QSettings>
#include <QWidget>

#include <functional>
#include <tuple>

namespace appbench {

namespace {
// Both waits check this only between rounds of event processing, so a single long paint is not cut
// short.
constexpr qint64 PAINT_TIMEOUT_MS = 60000;
} // namespace

// Must be assigned before a figure is generated: the paths are built by appending to it, and an
// empty folder would give "/big.fig" at the file system root.
QString &workDir() {
  static QString dir;
  return dir;
}

const QString &generatedFigure(int objects) {
  static QMap<int, QString> written;
  auto found = written.find(objects);
  // A failed write is stored too, as an empty path, so a later call returns that at once and does
  // not try again.
  if (found != written.end())
    return *found;
  // The full-size figure keeps the name the first cases gave it.
  const QString path =
      workDir() + (objects == bigfigure::OBJECT_COUNT ? QStringLiteral("/big.fig")
                                                      : QStringLiteral("/big-%1.fig").arg(objects));
  return *written.insert(objects, bigfigure::write(path, objects) ? path : QString());
}

const QString &generatedRealFigure(int objects, int latexShare, bool dense) {
  static QMap<QPair<int, int>, QString> written;
  // The sign of the count carries the layout: 5000 objects give key (5000, 0) normally and (-5000,
  // 0) when dense. This needs a positive count, as 0 has no sign.
  const QPair<int, int> key(dense ? -objects : objects, latexShare);
  auto found = written.find(key);
  if (found != written.end())
    return *found;
  const QString path =
      workDir() + QStringLiteral("/%1-%2-%3.fig")
                      .arg(dense ? QStringLiteral("dense") : QStringLiteral("real"))
                      .arg(objects)
                      .arg(latexShare);
  const realfigure::Layout &layout = dense ? realfigure::DENSE : realfigure::REAL;
  return *written.insert(key,
                         realfigure::write(path, objects, latexShare, layout) ? path : QString());
}

const QString &generatedCrossingFigure(int objects, int texts, int latexShare) {
  // All three numbers form the key, so figures differing only in their LaTeX share stay apart:
  // 3000, 400 and 50 give "/crossing-3000-400-50.fig".
  static QMap<std::tuple<int, int, int>, QString> written;
  const std::tuple<int, int, int> key(objects, texts, latexShare);
  auto found = written.find(key);
  if (found != written.end())
    return *found;
  // The plain figure keeps the name the first cases gave it.
  const QString path =
      workDir() +
      (texts == 0
           ? QStringLiteral("/crossing-%1.fig").arg(objects)
           : QStringLiteral("/crossing-%1-%2-%3.fig").arg(objects).arg(texts).arg(latexShare));
  return *written.insert(key, crossingfigure::write(path, objects, texts, latexShare) ? path
                                                                                      : QString());
}

PaintWatch::PaintWatch() {
  // Filtering on the application object sees the events of every widget, so the watch can start
  // before the document window exists. The application object must exist already.
  qApp->installEventFilter(this);
}

PaintWatch::~PaintWatch() {
  qApp->removeEventFilter(this);
}

bool PaintWatch::eventFilter(QObject *watched, QEvent *event) {
  if (event->type() != QEvent::Paint)
    return false;
  // A scroll area's viewport is its child, so the document is looked up as the parent and then
  // asked whether this child really is its viewport. The result is false on every path, so the
  // paint itself still goes ahead.
  auto *doc = qobject_cast<QTChildFrm *>(watched->parent());
  if (doc && doc->viewport() == watched && (!wantFile || !doc->untitled))
    painted = doc;
  return false;
}

// A paint event is handled completely before processEvents returns.
bool waitForPaint(PaintWatch &watch) {
  QElapsedTimer timer;
  timer.start();
  // A paint noted before the call ends the wait at once, without turning the event loop.
  while (!watch.painted) {
    QCoreApplication::processEvents(QEventLoop::AllEvents);
    if (timer.elapsed() > PAINT_TIMEOUT_MS)
      return false;
  }
  return true;
}

bool startUp(Session &s, const QString &file, const std::function<void()> &shown) {
  // Installed before the window is built, so that no early paint is missed. With a file given, the
  // paint of an untitled document does not end the wait.
  PaintWatch watch;
  watch.wantFile = !file.isEmpty();
  QByteArray program("trazel"), path = QFile::encodeName(file);
  // The pointers refer to the local byte arrays above and are valid only until this function
  // returns. Without a file, argc is 1 and the empty path is not counted.
  char *argv[] = {program.data(), path.data(), nullptr};
  const int argc = file.isEmpty() ? 1 : 2;
  s.window = std::make_unique<QTMainFrm>();
  // The generated figure has objects left of the page; reading it asks
  // whether to shift them. A modal box would stop the run, so every question
  // takes its default answer (here: leave the figure as it is).
  hooks::windowHooks().messageBox = [](hooks::MessageKind, const QString &, const QString &, int,
                                       int def) { return def; };
  hooks::windowHooks().detailedMessageBox = nullptr;
  mainWnd = s.window.get();
  s.window->show();
  if (shown)
    shown();
  startSession(s.window.get(), argc, argv);
  const bool ok = waitForPaint(watch);
  // Null after a timeout. The window stays in the session even then, so the caller still has to
  // call shutDown.
  s.doc = watch.painted;
  return ok;
}

// Also works on a session whose window was never built, as sessionOn needs when the figure could
// not be written.
void shutDown(Session &s) {
  // The log's text destination writes into the window's log widget: the
  // logger goes first.
  QsLogging::Logger::destroyInstance();
  s.window.reset();
  s.doc = nullptr;
  mainWnd = nullptr;
  // processEvents does not by itself carry out deleteLater requests made outside a running event
  // loop, so they are delivered explicitly before the remaining events.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  QCoreApplication::processEvents();
}

namespace {

// Holds either a running session or a failure mark, never both; with neither, the next request
// starts a window even if kind and objects match.
struct LongLived {
  Session *session = nullptr; // owns
  SessionKind kind = SessionKind::BigFigure;
  int objects = 0;     // of a dense figure of a chosen size; 0 for the kinds
  bool failed = false; // the last start of `kind` failed; not tried again
};

LongLived &longLived() {
  static LongLived slot;
  return slot;
}

} // namespace

namespace {

// The long-lived session on `file`, started anew unless the slot holds the
// same kind and size already.
Session *sessionOn(SessionKind kind, int objects, const std::function<QString()> &file) {
  LongLived &slot = longLived();
  // The size is part of the match: session(DenseFigure) asks with 0 and denseSession with its
  // count, so switching between them restarts the window even for equal figures.
  if (slot.kind == kind && slot.objects == objects && (slot.session || slot.failed))
    return slot.session;
  // The old window goes before the new figure is generated and started, because mainWnd can refer
  // to only one. Pointers handed out earlier become invalid here.
  releaseSession();
  slot.kind = kind;
  slot.objects = objects;
  const QString path = file();
  auto *s = new Session;
  // An empty path is normal for the empty document but means a failed write for the other kinds,
  // which then skip startUp.
  if ((kind != SessionKind::EmptyDocument && path.isEmpty()) || !startUp(*s, path)) {
    shutDown(*s);
    delete s;
    slot.failed = true;
    return nullptr;
  }
  slot.session = s;
  return s;
}

} // namespace

Session *denseSession(int objects) {
  return sessionOn(SessionKind::DenseFigure, objects,
                   [objects] { return generatedRealFigure(objects, 0, true); });
}

Session *session(SessionKind kind) {
  // The path is computed inside the callback, so a request served by the running session generates
  // no figure.
  return sessionOn(kind, 0, [kind] {
    return kind == SessionKind::BigFigure    ? generatedFigure(bigfigure::OBJECT_COUNT)
           : kind == SessionKind::RealFigure ? generatedRealFigure(realfigure::OBJECT_COUNT)
           : kind == SessionKind::DenseFigure
               ? generatedRealFigure(realfigure::OBJECT_COUNT, 0, true)
           : kind == SessionKind::HugeDenseFigure ? generatedRealFigure(HUGE_OBJECT_COUNT, 0, true)
           : kind == SessionKind::LatexCrossingFigure
               ? generatedCrossingFigure(CROSSING_OBJECTS, CROSSING_TEXTS, CROSSING_LATEX_SHARE)
               : QString();
  });
}

void releaseSession() {
  LongLived &slot = longLived();
  // Cleared even when no session is running, so that a kind that failed before gets a new attempt.
  slot.failed = false;
  if (!slot.session)
    return;
  shutDown(*slot.session);
  delete slot.session;
  slot.session = nullptr;
}

// Sets the zoom directly and scrolls to the middle of the scroll ranges.
void setView(QTChildFrm *doc, float zoom) {
  CFigContext *ctx = doc->figContext;
  ctx->zoom = zoom;
  ctx->shiftX = ctx->shiftY = 0;
  // The scroll ranges must be brought up to date with the new zoom before their middle is read
  // below.
  doc->updateSliders();
  QScrollBar *h = doc->horizontalScrollBar(), *v = doc->verticalScrollBar();
  // A range of -1000 to 5000 gives 2000. The same position goes to the sliders and the shift, and
  // negated to the rulers, to keep the three in step.
  const int x = (h->minimum() + h->maximum()) / 2, y = (v->minimum() + v->maximum()) / 2;
  doc->setSliderPositions(x, y);
  ctx->shiftX = x;
  ctx->shiftY = y;
  doc->updateRulers(-x, -y);
  doc->redisplayCanvas();
  QCoreApplication::processEvents();
}

// The viewport must outlive this object, since the destructor removes the filter from it.
RepaintRegion::RepaintRegion(QWidget *viewport) : viewport_(viewport) {
  viewport_->installEventFilter(this);
}

RepaintRegion::~RepaintRegion() {
  viewport_->removeEventFilter(this);
}

bool RepaintRegion::eventFilter(QObject *watched, QEvent *event) {
  // The union is one rectangle: 10 x 10 paints at (0, 0) and (90, 90) give 100 x 100, including
  // the unpainted area between them.
  if (watched == viewport_ && event->type() == QEvent::Paint)
    painted |= static_cast<QPaintEvent *>(event)->rect();
  return false;
}

bool RepaintRegion::waitForPaint() {
  QElapsedTimer timer;
  timer.start();
  // painted is not reset here, so the caller must empty it before waiting for a further paint.
  while (painted.isEmpty() && timer.elapsed() < PAINT_TIMEOUT_MS)
    QCoreApplication::processEvents(QEventLoop::AllEvents);
  return !painted.isEmpty();
}

void mouse(QTChildFrm *doc, QEvent::Type type, QPoint pixel, Qt::MouseButton button,
           Qt::MouseButtons buttons) {
  const QPointF local(pixel);
  QMouseEvent event(type, local, doc->viewport()->mapToGlobal(local), button, buttons,
                    Qt::NoModifier);
  // sendEvent delivers directly, so the handler has finished when this returns; paints it merely
  // schedules still need the event loop.
  QApplication::sendEvent(doc->viewport(), &event);
}

void click(QTChildFrm *doc, QPoint pixel, Qt::MouseButton button) {
  mouse(doc, QEvent::MouseButtonPress, pixel, button, button);
  // The last argument is the set of buttons held after the event, hence none on release.
  mouse(doc, QEvent::MouseButtonRelease, pixel, button, Qt::NoButton);
}

void moveTo(QTChildFrm *doc, QPoint pixel) {
  // No button is held, so this is a hover; a drag needs mouse() with its buttons given.
  mouse(doc, QEvent::MouseMove, pixel, Qt::NoButton, Qt::NoButton);
}

void pressKey(QTChildFrm *doc, int key) {
  QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
  // Keys go to the document window itself, whereas mouse events go to its viewport.
  QCoreApplication::sendEvent(doc, &press);
  QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier);
  QCoreApplication::sendEvent(doc, &release);
}

namespace {
const QSize WINDOW_SIZE(1920, 1080);
} // namespace

void startSized() {
  // The settings object is destroyed on return, which writes the values out before a later
  // start-up reads them.
  QSettings store(QStringLiteral("Trazel"), QStringLiteral("Trazel"));
  store.setValue(QStringLiteral("window size"), WINDOW_SIZE);
  store.setValue(QStringLiteral("window maximized"), false);
}

void sized(QTMainFrm *window) {
  const QSize &size = WINDOW_SIZE;
  if (window->size() != size) {
    // A maximized window is returned to its normal state first, so that the resize applies to that
    // state.
    window->showNormal();
    window->resize(size);
    QCoreApplication::processEvents();
  }
}

} // namespace appbench
