#pragma once
// Point markers: the small images that show where marked objects can be
// grabbed, the sets of markers switched on and off over the working root,
// and the inverting cross of a rotation or flip centre. Everything paints
// through the context's painter and nothing while it is null.

#include <QList>

#include <functional>

class CFigContext;
class FigObject;
class FigEllipse;
class FigLine;
class FigSpline;
class FigText;
class FigArc;
class FigCompound;
class FigAreas;
class QImage;
class QPixmap;
class QRect;

// The six marker images, owned here, null until createMarkers loads them.
extern QPixmap *dotMarkerSmallNormalBitmap;
extern QPixmap *dotMarkerSmallTaggedBitmap;
extern QPixmap *dotMarkerSmallTaggedBitmap2;
extern QPixmap *dotMarkerSmallLinkedBitmap;
extern QPixmap *dotMarkerCompoundSmallNormalBitmap;
extern QPixmap *dotMarkerCompoundSmallTaggedBitmap;

// Loads the images not loaded yet: from the program's resources, or, where a
// resource is missing (the core alone, tests), drawn here in the same sizes.
void createMarkers();
void destroyMarkers();

// While one lives, the markers painted through ctx's painter are copied
// straight into the image they land on: the document's marker layer, or the
// painter's own image where that gives the very pixels the painter would (an
// image of 32-bit pixels, no transformation, no clip or a rectangular one,
// opaque marker images): a redraw of a marked figure shows hundreds of
// thousands of markers, and handing each to the painter costs more than
// copying its few pixels. Otherwise the painter draws them as always.
// Batches do not nest; only the outermost one copies.
class MarkerBatch {
public:
  explicit MarkerBatch(CFigContext *ctx);
  // Only the screen rectangle within is written.
  MarkerBatch(CFigContext *ctx, const QRect &within);
  ~MarkerBatch();
  MarkerBatch(const MarkerBatch &) = delete;
  MarkerBatch &operator=(const MarkerBatch &) = delete;

private:
  bool active = false;
};

// The layer the point markers of a document go to: an image of 32-bit
// premultiplied pixels of its painter's image's size, shown over that image.
// Showing or taking markers away then touches no object's pixels. Without
// one (null takes it away), markers are painted with the painter like
// everything else. The caller keeps the image alive while it is set.
void setMarkerLayer(const CFigContext *ctx, QImage *layer);
// While one lives, the document's markers are painted with its painter as
// without a layer: an image painted for the document elsewhere than on its
// canvas keeps them, even when it has the layer's size.
class MarkerLayerAside {
public:
  explicit MarkerLayerAside(const CFigContext *ctx);
  ~MarkerLayerAside();
  MarkerLayerAside(const MarkerLayerAside &) = delete;
  MarkerLayerAside &operator=(const MarkerLayerAside &) = delete;

private:
  const CFigContext *ctx_;  // borrows
  QImage *layer_ = nullptr; // borrows: the layer set aside, or null
};
// Clears the document's marker layer over the screen rectangle, within the
// painter's clip: what is cleared to the background on the canvas loses its
// markers too. Nothing without a layer.
void clearMarkerLayer(CFigContext *ctx, const QRect &area);

// One marker with its image centred on a FIG point (top-left corner two
// pixels up and left of the point's pixel).
void showMarker(CFigContext *ctx, int x, int y);
void showTaggedMarker(CFigContext *ctx, int x, int y);
void showSelectedPointMarker(CFigContext *ctx, int x, int y);
void showLinkMarker(CFigContext *ctx, int x, int y);
void showCompoundMarker(CFigContext *ctx, int x, int y);
void showCompoundTaggedMarker(CFigContext *ctx, int x, int y);

// Markers of one object by its kind; sets its marked state (2 tagged, else
// 1). Nothing for an object whose depth is hidden (a compound: all members
// hidden); its marked state is then left alone.
void showPointMarker(CFigContext *ctx, FigObject *object);
void showPointMarker(CFigContext *ctx, FigEllipse *ellipse);
void showPointMarker(CFigContext *ctx, FigLine *line);
void showPointMarker(CFigContext *ctx, FigSpline *spline);
void showPointMarker(CFigContext *ctx, FigText *text);
void showPointMarker(CFigContext *ctx, FigArc *arc);
void showPointMarker(CFigContext *ctx, FigCompound *compound);

// The FIG points a marked text shows: its position and its top.
void textMarkerTop(CFigContext *ctx, FigText *text, int *x, int *y);

void mark_current_object(CFigContext *ctx);
void unmark_current_object(CFigContext *ctx);

// Set operations over the working root. With a marker layer, marking and
// unmarking paint only the layer where the markers change.
void draw_pointmarker(CFigContext *ctx, int state);
void erase_pointmarker(CFigContext *ctx);
void show_pointmarker(CFigContext *ctx);
void showTaggedMarkers(CFigContext *ctx, FigObject *except);
void unmarkAllUntaggedObjects(CFigContext *ctx);
// Runs `change`, which tags, untags, marks or unmarks the objects, and shows
// their markers as they are then: with a marker layer only the layer is
// painted again where their markers lie, otherwise their area is repainted.
void changeMarkers(CFigContext *ctx, const QList<FigObject *> &objects,
                   const std::function<void()> &change);

// Markers of all marked, not ignored objects of the working root again; the
// object forms add the centre cross when a centre is set.
void refresh_pointmarker(CFigContext *ctx, FigObject *except);
void refresh_pointmarker(CFigContext *ctx, QList<FigObject *> *except);
void refresh_pointmarker(CFigContext *ctx);
// The markers that can show in the given areas of the page; the others are
// left off.
void refresh_pointmarker_within(CFigContext *ctx, const FigAreas &areas);
// The same for at most `count` objects of the working root from index
// *next on, which moves past them; the centre cross comes with the last of
// them. True once through.
bool refresh_pointmarker_within(CFigContext *ctx, const FigAreas &areas, qsizetype *next,
                                qsizetype count);

// Draws or removes (drawing twice restores the image) the centre cross.
void center_marker(CFigContext *ctx, int x, int y);
// The eight normal compound markers, when a member is on a visible depth.
void draw_compoundbox(CFigContext *ctx, FigCompound *compound, int style);
// Clears the point selection of a polyline or spline.
void clearPointMarker(FigObject *object);
// The marker state scripts give new objects.
int getCurrentDefaultMarker();
