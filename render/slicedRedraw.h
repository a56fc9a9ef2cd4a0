#pragma once

#include <QImage>
#include <QList>
#include <QPainter>
#include <QPoint>
#include <QRect>
#include <QRegion>
#include <QVector>

#include <memory>

class CFigContext;
class FigObject;

// A whole redraw of a document, as redisplay_canvas paints it, into an image
// of its own a slice at a time, so that a window stays answering while a
// large drawing paints. Between slices the caller's painter is free, and the
// drawing may change. A change repainted on the canvas at once (an edit's
// area) is taken in: the paint goes on, never touching an object freed
// meanwhile, and the caller takes the areas repainted meanwhile from the
// canvas (repaintedMeanwhile) as the image is shown, which is then a whole
// redraw of the drawing as it is. Any other change starts the paint over.
// Markers go to the document's marker layer as in a whole redraw. The same
// walk also repaints an area of the canvas, or paints a list of objects
// alone into an image of their own (objects floating over the canvas).
class SlicedRedraw {
public:
  // target (taken over) has the size and format of the document's canvas;
  // with viewOnly only the view changed since the last paint, and the kept
  // boxes of the objects are trusted.
  SlicedRedraw(CFigContext *ctx, QImage target, bool antialias, bool viewOnly);
  // A repaint of the page area (FIG units) alone, as a whole redraw paints
  // it, into target, an image of the document's canvas's size: the rest of
  // the image is left as it is, and the markers of the area are shown again
  // once the objects are painted. The kept boxes of the objects are
  // trusted.
  SlicedRedraw(CFigContext *ctx, QImage target, bool antialias, const QRect &area);
  // The same for several areas at once, painted as one: only their own
  // pixels are taken from the image (screenAreas).
  SlicedRedraw(CFigContext *ctx, QImage target, bool antialias, const QVector<QRect> &areas);
  // A paint of objects alone (objects of the drawing or apart from it) as a
  // redraw paints them, with the point markers of the marked ones, onto
  // target, whose top-left pixel lies at origin on the canvas without
  // scrolling: no background, grid or page borders, and the rest of the
  // image is left as it is. The caller keeps the objects alive while the
  // paint lives, clears their ignore flags for each slice, and starts a new
  // paint when they change.
  SlicedRedraw(CFigContext *ctx, QImage target, QPainter::RenderHints hints,
               const QList<FigObject *> &objects, QPoint origin);
  ~SlicedRedraw();
  SlicedRedraw(const SlicedRedraw &) = delete;
  SlicedRedraw &operator=(const SlicedRedraw &) = delete;

  // Paints on until done, or until budgetNs nanoseconds have passed
  // (negative: no limit); true when the image holds the whole redraw.
  bool run(qint64 budgetNs);
  bool done() const { return step == Step::Done; }
  // Whether the objects are gathered and being painted.
  bool painting() const { return step == Step::Paint; }
  // Whether the objects are still being gathered, none of them painted:
  // a paint of objects alone then holds a blank image.
  bool gathering() const { return step < Step::Paint; }
  // Whether the image has been cleared for the paint: before, and while it
  // is cleared in bands, it holds nothing to show.
  bool begun() const { return startCount > 0 && step != Step::Clear; }
  // Whether a whole redraw has cleared the document's marker layer.
  bool markersCleared() const { return layerCleared; }
  // How often the paint began, the first time and every start over.
  int starts() const { return startCount; }
  // The image painted so far.
  QImage &image() { return target; }
  // The canvas pixels the paint covers: the whole image, or for a repaint
  // of an area its place on the canvas as the paint began (empty when it
  // lies off the canvas).
  QRect screenArea() const { return screenRect; }
  // The canvas pixels a repaint of areas covers, within screenArea.
  const QRegion &screenAreas() const { return screenRegion; }
  // The device boxes of the thin and dashed strokes painted (see
  // noteThinStrokes), at most one past THIN_STROKE_BOX_LIMIT.
  const QVector<QRect> &thinStrokeBoxes() const { return thinStrokes; }
  // The canvas pixels repainted on the canvas itself since the paint last
  // began: there the canvas, not the image, shows the drawing as it is.
  const QRegion &repaintedMeanwhile() const { return repainted; }
  // Notes that the canvas of the document of `of` was repainted within
  // area (canvas pixels).
  void canvasRepainted(const CFigContext *of, const QRect &area);
  // See wholePaintAsking and wholePaintWillPaint.
  bool asking(const CFigContext *of) const;
  bool willPaint(const CFigContext *of, const FigObject *text) const;

private:
  // Takes in the changes made since the last slice, or starts over.
  void takeInChanges();
  // Shows the markers of at most count more of the objects painted apart;
  // true once through.
  bool showApartMarkers(qsizetype count);
  // Asks for the LaTeX previews of the texts ahead, for at most budgetNs
  // nanoseconds (negative: no limit); true once all are asked for.
  bool askTexPreviews(qint64 budgetNs);
  // The whole paint has asked for its previews, or ends before it has.
  void doneAsking();
  enum class Step { Start, Clear, Prepare, Gather, Paint, Finish, Markers, Done };
  struct Walk;
  CFigContext *ctx; // borrows
  QImage target;
  bool antialias;
  bool viewOnly;
  bool partial = false;
  // A paint of objects alone: they, the painter's hints and the image's
  // place on the canvas.
  bool apart = false;
  QList<FigObject *> apartObjects; // borrows the objects
  QPainter::RenderHints apartHints;
  QPoint origin;
  QRect figArea;           // a repaint of areas: their bounds, FIG units
  QVector<QRect> figRects; // a repaint of areas: the areas, FIG units
  QRect screenRect;        // see screenArea
  QRegion screenRegion;    // see screenAreas
  int startCount = 0;
  bool layerCleared = false; // see markersCleared
  bool askedAll = false;     // a whole paint: every text's preview asked for
  Step step = Step::Start;
  int clearRow = 0;           // the first row of the image still to clear
  std::unique_ptr<Walk> walk; // owns: the walk under way, null before and after
  unsigned changesAtStart = 0;
  quint64 repaintsAtStart = 0;
  quint64 laterAtStart = 0;
  quint64 overpaintsAtStart = 0;
  QRegion repainted; // see repaintedMeanwhile
  QVector<QRect> thinStrokes;
};

// Whether a whole paint of ctx under way has yet to ask for the LaTeX
// previews of all the texts it paints.
bool wholePaintAsking(const CFigContext *ctx);
// Whether a whole paint of ctx under way has asked for the preview of the
// text and has yet to paint it.
bool wholePaintWillPaint(const CFigContext *ctx, const FigObject *text);
