#pragma once
// Shared state and helpers of the window-side benchmark program: the private
// folder, the generated figures, watching the document windows paint, and
// the long-lived main windows the cases share.

#include <QEvent>
#include <QObject>
#include <QRect>
#include <QString>

#include <functional>
#include <memory>

class QTChildFrm;
class QTMainFrm;
class QWidget;

namespace appbench {

// The private temporary folder of this run (settings, log, generated figure).
QString &workDir();

// The generated figure with `objects` objects in the private folder, written
// on first use; empty when it could not be written.
const QString &generatedFigure(int objects);
// The drawing-like figure of bench/realFigure.h in the private folder, with
// `latexShare` of 100 texts flagged as LaTeX texts, laid out densely or not;
// empty when it could not be written.
const QString &generatedRealFigure(int objects, int latexShare = 0, bool dense = false);
// The page-sized crossing figure of bench/crossingFigure.h with `objects`
// objects and `texts` more texts, `latexShare` of 100 of those LaTeX texts,
// in the private folder; empty when it could not be written.
const QString &generatedCrossingFigure(int objects, int texts = 0, int latexShare = 0);
// The crossing figure the LaTeX cases use: 3,000 objects, 400 more texts,
// half of them LaTeX texts.
constexpr int CROSSING_OBJECTS = 3000;
constexpr int CROSSING_TEXTS = 400;
constexpr int CROSSING_LATEX_SHARE = 50;

// Notes paint events reaching the viewport of a document window; with
// wantFile only documents read from a file count.
class PaintWatch : public QObject {
public:
  bool wantFile = false;
  QTChildFrm *painted = nullptr; // borrows: the document painted last, or null

  PaintWatch();
  ~PaintWatch() override;
  PaintWatch(const PaintWatch &) = delete;
  PaintWatch &operator=(const PaintWatch &) = delete;

  bool eventFilter(QObject *watched, QEvent *event) override;
};

// Runs the event loop until a watched paint has been delivered. False on
// timeout.
bool waitForPaint(PaintWatch &watch);

// The bounding rectangle of every paint event one viewport receives.
class RepaintRegion : public QObject {
public:
  explicit RepaintRegion(QWidget *viewport);
  ~RepaintRegion() override;
  RepaintRegion(const RepaintRegion &) = delete;
  RepaintRegion &operator=(const RepaintRegion &) = delete;
  bool eventFilter(QObject *watched, QEvent *event) override;
  // Runs the event loop until something was painted; false on timeout.
  bool waitForPaint();
  QRect painted;

private:
  QWidget *viewport_; // borrows
};

// A mouse event sent to a document's viewport at a viewport pixel, as a
// user's arrives; a click is the press and release of one button.
void mouse(QTChildFrm *doc, QEvent::Type type, QPoint pixel, Qt::MouseButton button,
           Qt::MouseButtons buttons);
void click(QTChildFrm *doc, QPoint pixel, Qt::MouseButton button = Qt::LeftButton);
void moveTo(QTChildFrm *doc, QPoint pixel);
// A key pressed and released on a document window, without modifiers.
void pressKey(QTChildFrm *doc, int key);

// Gives the main window the size the window benchmarks measure at
// (1920 x 1080), unless it has it already.
void sized(QTMainFrm *window);

// Stores that size as the one the main window had when it last closed, so
// that the next start-up opens at it.
void startSized();

// One main window as the program builds it.
struct Session {
  std::unique_ptr<QTMainFrm> window;
  QTChildFrm *doc = nullptr; // borrows: the first painted document, owned by window
};

// The program's start-up from the main window on, up to the first paint of
// the document (of the file, when one is given). Every question a message
// box would ask takes its default answer. shown, when given, runs once the
// main window is built and shown, before the event loop first turns.
bool startUp(Session &s, const QString &file, const std::function<void()> &shown = {});
// Closes the main window and everything in it.
void shutDown(Session &s);

// Sets the zoom directly and scrolls the document to the middle of its
// scroll ranges, then waits for the repaint.
void setView(QTChildFrm *doc, float zoom);

// The long-lived main window of a group of cases, started on first use;
// asking for another kind closes the one before (the program has one main
// window). Null when it did not start. DenseFigure is the drawing-like figure
// in its dense layout, HugeDenseFigure the same with 1.5 million objects,
// LatexCrossingFigure the crossing figure with LaTeX texts.
enum class SessionKind {
  BigFigure,
  RealFigure,
  EmptyDocument,
  DenseFigure,
  HugeDenseFigure,
  LatexCrossingFigure
};
constexpr int HUGE_OBJECT_COUNT = 1500000;
Session *session(SessionKind kind);
// The same slot on the dense drawing-like figure of `objects` objects.
Session *denseSession(int objects);

// Closes the long-lived session; called by main before the process-wide
// objects go, and by cases that build main windows of their own.
void releaseSession();

} // namespace appbench
