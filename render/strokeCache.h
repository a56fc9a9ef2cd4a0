#pragma once
// Outlines of wide lines kept between repaints. Stroking a line of several
// pixels' width is most of what painting a drawing costs: every dash is
// traced as a shape of its own, with its caps and joins, and the outline is
// filled with antialiasing. A
// repaint at an unchanged zoom, or scrolled by whole pixels, strokes the
// same chains again, so the outline is kept by the chain's shape (its points
// relative to its first one) and the pen, and filled where the chain lies
// now. Every paint of a chain goes through its outline, so repaints of a
// part of the canvas match the paint of the whole. Kept outlines are those the raster engine makes
// itself; only the addition of the whole-pixel offset comes last instead of first. On an image the
// pixels an outline covers, and how much, are kept instead and laid on in the pen's colour.
// Filled polygons are kept alike: what their inside covers, laid on in the
// fill's colour and, for a pattern, its tiled image, so that a repaint
// neither works out the coverage again nor hands the engine a tiled fill,
// which it splits among threads and waits for.

#include <QPoint>
#include <QRect>
#include <QVector>

class QBrush;
class QPainter;
class QPen;
class QRegion;

// Strokes the chain of `count` screen points (closed: back to the first
// point, joined there) with `pen` through a kept outline. Returns false,
// having painted nothing, where the outline is not kept: a pen the engine
// draws without outlines (one pixel wide or less), round caps or
// joins two pixels wide (the engine's own stroke differs there), a turned or
// scaled painter, a chain too long to be worth keeping. The caller strokes
// directly then.
bool strokeThroughKeptOutline(QPainter *painter, const QPoint *points, int count, bool closed,
                              const QPen &pen);

// Strokes the ellipse in `rect` (about its centre, unturned) turned by
// `degrees` about its centre, which lies at `centre`, with a dashed `pen`
// more than a pixel wide, as a painter moved to the centre and turned fills
// the pen's outline of it; through what the outline covers, kept. Returns
// false, having painted nothing, where nothing is kept for the painter (a
// turned or scaled painter, a canvas other than an image, a solid pen).
bool strokeEllipseThroughKeptOutline(QPainter *painter, QPoint centre, const QRect &rect,
                                     int degrees, const QPen &pen);

// Fills the polygon of `count` screen points (odd-even) with each brush in
// turn, as the engine fills it without a pen, through what the polygon
// covers, kept by its shape like the outlines. A brush is a solid colour or
// a premultiplied image tiled from `origin` (device pixels). Returns false,
// having painted nothing, where nothing is kept for the painter (a turned
// or scaled painter, a canvas other than an image, another kind of brush,
// a polygon too large); the caller fills directly then.
bool fillThroughKeptCoverage(QPainter *painter, const QPoint *points, int count,
                             const QBrush *brushes, int brushCount, QPoint origin);

// Whether strokeThroughKeptOutline strokes a chain of `count` points with
// `pen` on the painter (rather than returning false).
bool keptOutlineServes(const QPainter *painter, int count, const QPen &pen);

// Outlines asked for ahead of a paint. Between beginOutlinesAhead and
// endOutlinesAhead the three calls above paint nothing: where they would
// work out an outline's coverage, they ask the render threads for it and
// return true. A later paint of the same chain, ellipse or polygon with the
// same pen and hints takes what was asked for (waiting while a thread works
// on it), which is what it would have worked out itself. Asking does
// nothing on a single core or with kept outlines off. dropOutlinesAhead
// forgets what was asked for and not taken (a paint ended, abandoned or
// started over); outlinesAskedAhead counts what was ever asked for.
void beginOutlinesAhead();
void endOutlinesAhead();
void dropOutlinesAhead();
// Whether asking serves: more than one core, and kept outlines on. A paint
// that asks where it does not would paint its objects twice.
bool outlinesAheadServe();
qint64 outlinesAskedAhead();
// Outlines asked for and not yet taken or dropped.
qsizetype outlinesWaitingAhead();

// The pixels a paint's caller takes from the image, while one lives: a
// repaint of several areas paints within their bounds and takes only the
// areas. What the calls above lay from kept coverage, or work out for the
// paint alone, stays within them; elsewhere within the painter's clip the
// image is left as it is. Empty: the whole clip.
class OutlineFocus {
public:
  explicit OutlineFocus(const QRegion &pixels);
  ~OutlineFocus();
  OutlineFocus(const OutlineFocus &) = delete;
  OutlineFocus &operator=(const OutlineFocus &) = delete;
};

// Begins a whole paint of the canvas at `scale` (device pixels per FIG
// unit). Once the store is full, kept outlines that served neither this
// paint nor the one before it, or were kept at another scale, make room for
// others; the rest stay, so that repaints of a view with more outline than
// the store holds lay the same kept outlines each time.
void startKeptOutlinePaint(qreal scale);
// Outlines and coverages worked out so far, kept or not.
qint64 keptOutlinesMade();
// Of them, those worked out for what a paint's clip shows alone.
qint64 outlinesMadeWithinClip();

// Turns kept outlines on or off (on by default); off also empties them.
void setKeptOutlinesEnabled(bool enabled);
// Empties the outlines and keeps at most `elements` path elements of them
// from now on; a negative value restores the usual budget.
void setKeptOutlineBudget(qsizetype elements);
// Outlines kept now.
qsizetype keptOutlineCount();

// Strokes the open chain with the painter's pen, through a kept outline
// where one serves.
void strokePolyline(QPainter *painter, const QPoint *points, int count);

// Strokes the engine draws a pixel wide depend on where the window lies:
// it cuts each segment at the edge of the painted image and lays the rest
// of the line (its slope and rounding, a dash pattern) from the cut. Dashed
// strokes of other widths reaching the engine lay their dashes so too.
// While boxes are collected, noteThinStrokes keeps the device box of such a
// stroke of the chain with pen; other paints (thumbnails, tools, partial
// repaints) keep nothing. startThinStrokeBoxes begins a collection,
// forgetting any boxes kept; takeThinStrokeBoxes ends it and hands the
// boxes over. Past THIN_STROKE_BOX_LIMIT boxes no more are kept: a canvas
// with that many is redrawn whole on a scroll anyway.
constexpr qsizetype THIN_STROKE_BOX_LIMIT = 100000;
void noteThinStrokes(QPainter *painter, const QPoint *points, int count, const QPen &pen);
void startThinStrokeBoxes();
QVector<QRect> takeThinStrokeBoxes();
