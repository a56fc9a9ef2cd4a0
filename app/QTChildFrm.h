#pragma once
// The window of one open figure: a scroll area whose viewport shows the
// document's back-buffer image with the point markers' layer over it. All
// drawing into the images happens inside a paint bracket (beginPaint ...
// endPaint); paintEvent only copies them.

#include <QImage>
#include <QList>
#include <QPainter>
#include <QScrollArea>
#include <QSet>
#include <QString>
#include <QVector>

#include "fig/f_read.h"
#include "modes/documentView.h"
#include "render/u_redraw.h"

#include <memory>

class CFigContext;
class ExportDlg;
class FigObject;
class QRuler;
class QTimer;
class QTMainFrm;
class UndoQueue;

class QTChildFrm : public QScrollArea, public DocumentView {
  Q_OBJECT

public:
  // mainFrame may be null (tests host the window themselves).
  explicit QTChildFrm(QTMainFrm *mainFrame);
  ~QTChildFrm() override;
  QTChildFrm(const QTChildFrm &) = delete;
  QTChildFrm &operator=(const QTChildFrm &) = delete;

  QSize sizeHint() const override;

  // --- Paint bracket and drawing services (QTChildFrmPaint.cpp) -----------
  // Opens the bracket for a caller that draws itself; a painter already
  // active is not begun again. The caller closes it with endPaint().
  void beginPaint();
  // Ends the painter (when active) and repaints the viewport at once.
  void endPaint();
  void redisplayCanvas();
  // Whether the canvas image holds a whole redraw of the current view, with
  // nothing painted over it since.
  bool holdsWholeRedraw() const;
  // Whether a whole redraw of the current view is being painted a slice at
  // a time (see redrawWholeCanvas).
  bool wholeRedrawUnderWay() const;
  // Paints the rest of a whole redraw under way, and of the image of
  // objects floating over the canvas, at once, for whoever needs the
  // finished canvas now.
  void finishPaint();
  // Like redisplayCanvas, but the viewport update is queued.
  void redisplayCanvasUpdate();
  void clearCanvas();
  void refreshObjArea(FigObject *object, bool erase);
  void refreshObjArea(QList<FigObject *> *objects, bool erase);
  // Paints the working root's objects on one depth; list and object are
  // not used.
  void redisplayObjectList(QList<FigObject *> *list, int depth, FigObject *object);
  // Point markers, each in a bracket of its own.
  void showPointMarker();
  void showPointMarker(FigObject *object);
  void drawPointmarker();
  void erasePointmarker();
  void unmarkCurrentObject();
  void unmarkAllUntaggedObjects();
  void showSelectedPointMarker(int x, int y);

  // --- Geometry and rulers; scrolling (QTChildFrmScroll.cpp) and zoom
  // (QTChildFrmZoom.cpp) -----------------------------------------------------
  // Converts a viewport position into figX, figY; true when the position
  // differs from the previous one. With constrained, a held Ctrl keeps the
  // last y and a held Shift the last x.
  bool getMouseXY(int px, int py, bool constrained);
  void updateSliders(int width, int height);
  void updateSliders();
  // Sets both scroll-bar values without scrolling the canvas.
  void setSliderPositions(int x, int y);
  void updateRulers();
  void updateRulers(int originX, int originY);
  void addRulers(bool horizontal, bool vertical);
  void zoomIn();
  void zoomOut();
  void zoomToSelection();
  void zoomToSelectionRevert();
  int effectiveWidth() const;
  int effectiveHeight() const;

  // --- Input (QTChildFrmEvents.cpp) ------------------------------------------
  // A right press: cancels or finishes the gesture in progress through the
  // mode's right-press handler; without one, in a drawing tool, deselects
  // everything and a trace in progress goes on (rightPress, modes/mode.h).
  void cancel();
  // Abandons the gesture in progress in this document without a trace: no
  // object is made, nothing is recorded, the modified mark stays. A tool
  // change and Close run it first (Save leaves the gesture running); a real
  // right press still runs cancel(), which in the tracing modes finishes the
  // object.
  void cancelGesture();
  // The gesture in progress belongs to the active document: a window that is
  // not active holds none and its canvas does not take part in it.
  bool holdsGesture() const;
  // Abandons the gesture in progress here like cancelGesture(), also when
  // this window is no longer the active one: the main window runs it on the
  // document that was active when another one becomes active.
  void endGesture();
  // One panning step of a right-button drag.
  void dragDrawing(QMouseEvent *event);

  // --- Edit commands (QTChildFrmEdit.cpp) --------------------------------------
  // Undo and redo are refused while a gesture is in progress.
  void undo();
  void redo();
  // Cut, copy and paste do nothing during a gesture; cut and copy with
  // nothing tagged leave the clipboard and the undo history as they were.
  void cut();
  void copy();
  // Starts pasting the clipboard at the last pointer position; nothing
  // without a clipboard.
  void paste();
  // Tags every object of the working root, members of compounds included,
  // in the select (67), drag (68) and move point (37) commands only.
  void selectAll();
  void deselectAll();
  void onCreateCompound();
  void onBreakCompound();
  // Only when the current object is a compound.
  void onOpenCompound();
  void onCloseCompound();
  // Turns the current polyline into a spline or the spline into a
  // polyline, one undo step.
  void onConvertLineSpline();
  // Asks, then links every free end point of the working root to the target
  // under it, as one undo step.
  void createSmartLinks();
  // Runs the figure properties dialog on the drawing; OK marks the document
  // modified, whatever it changed.
  void onEditFigureProperties();
  // Depths were hidden: the objects out of sight are no longer current or
  // tagged, a gesture in progress on one of them ends, and the attribute page
  // and the commands follow.
  void releaseHiddenObjects();
  // An object of the working root is tagged.
  bool hasTaggedObjects() const;
  // Select All would tag something: a selecting command and an object in
  // sight.
  bool canSelectAll() const;
  // Emit which manipulation actions may be enabled (the signals below).
  // updateButtonStates() also has the main window enable its other commands.
  void updateCompoundButtons();
  void updateConvertLineSplineButton();
  void updateAlignButtons();
  void updateAddClipToLibraryButton();
  // The four above, in that order.
  void updateButtonStates();

  // --- Document (QTChildFrmFile.cpp) -----------------------------------------
  // Names a new document "document<n>.fig", n counting up from 1 per run.
  void newFile();
  // Reads a FIG file into this (new) document; false when nothing was read.
  // progress, when given, is told how far the read has got and can stop it
  // (*cancelled then set; the document stays empty and nothing is said).
  bool loadFile(const QString &fileName, const ReadProgress &progress = {},
                bool *cancelled = nullptr);
  // Save As for a document never saved, else saveFile(currentFile).
  bool save();
  // Asks for a file name; false when cancelled or not written.
  bool saveAs();
  // Keeps the previous file as fileName + ".bak", then writes the figure.
  // False, with the document keeping its name, when it was not written.
  bool saveFile(const QString &fileName);
  // For a modified document asks whether to save; false means "do not
  // close".
  bool maybeSave();
  // Set by the main window when maybeSave() was answered before the close
  // that follows: that close asks nothing more.
  bool closeAgreed = false;
  // The document is being saved: a close waits for the save's end.
  bool savingNow = false;
  void setCurrentFile(const QString &fileName);
  QString userFriendlyCurrentFile() const;
  static QString strippedName(const QString &fullFileName);
  // File > Export... (again false) opens the export dialog on this document;
  // Export Again repeats the last export, or opens the dialog while this
  // document was never exported.
  void exportFigure(bool again);
  // exportFigure has not returned yet.
  bool exportUnderWay() const { return exporting; }

  // DocumentView: what the page, zoom and grid setup asks of the window.
  CFigContext *viewDocument() override { return figContext; }
  void viewUpdateSliders() override { updateSliders(); }
  void viewUpdateRulers() override;
  void viewRedisplay() override { redisplayAfterRanges(); }
  void viewAddRulers(bool horizontal, bool vertical) override { addRulers(horizontal, vertical); }
  int viewWidth() const override { return effectiveWidth(); }
  int viewHeight() const override { return effectiveHeight(); }
  void viewShowOffsets() override;

  QTMainFrm *mainFrame = nullptr;    // borrows: the main window, or null
  QRuler *horizontalRuler = nullptr; // owned as child widget; null while hidden
  QRuler *verticalRuler = nullptr;   // owned as child widget; null while hidden
  QWidget *cornerWidget = nullptr;   // owned as child widget; null without rulers
  CFigContext *figContext = nullptr; // owns the document
  // The export dialog, made on the first export: building it would lengthen
  // the stretch before a new window first answers.
  ExportDlg *exportDialog();
  QPainter painter;             // the painter of every paint bracket
  QImage *backBuffer = nullptr; // owns the canvas image, without point markers
  // The point markers, shown over the canvas image: transparent but for the
  // markers. Taking markers away clears their pixels here, and the objects
  // under them are never painted again for it. It lies in markerStore's
  // memory, kept from one size of the window to the next.
  QImage markerLayer;
  QImage markerStore;              // owns the memory of markerLayer
  bool markerLayerUnclear = false; // a resize made the layer, the redraw has not cleared it yet
  bool markerLayerShown() const;
  // The canvas as the window shows it: the canvas image with the markers
  // over it.
  // A whole redraw under way is finished first.
  QImage shownCanvas();
  QString currentFile;
  bool untitled = true;
  int figX = 0;
  int figY = 0;
  int dragOriginX = 0;
  int dragOriginY = 0;
  int lastPixelX = -1;
  int lastPixelY = -1;
  int lastWidth = 0;
  int lastHeight = 0;
  unsigned resizeRedraws = 0;     // whole redraws made by resizes, counted
  unsigned shiftedScrolls = 0;    // scrolls that shifted the canvas image, counted
  unsigned wholePaintStarts = 0;  // whole redraws begun or begun again, counted
  unsigned areaRepaints = 0;      // repaints of waiting areas finished, counted
  unsigned areaRequests = 0;      // calls that noted an area in the view, counted
  unsigned areasNoted = 0;        // areas in the view those calls noted, counted
  unsigned areaRepaintSlices = 0; // slices those repaints took, counted
  quint64 areaRepaintPixels = 0;  // canvas pixels those repaints painted, counted
  unsigned listPreviewSlices = 0; // slices of the image of floating objects, counted

  // Notes page areas (FIG units) to repaint a slice at a time from the event
  // loop, together with those still waiting (painted as one, but only their
  // own pixels); their parts outside the view are dropped, as the view is
  // painted whole when it moves there. A whole redraw under way is not
  // disturbed: the areas are painted after it.
  void repaintAreasLater(const QList<QRect> &areas);
  // The page area the canvas shows, FIG units.
  QRect viewFigArea() const;
  // Whether the whole redraw under way has gathered its objects and paints
  // them.
  bool wholeRedrawPainting() const;
  // Whether a repaint of areas waits or is under way.
  bool areaRepaintsPending() const { return areaRedraw || !waitingAreas.isEmpty(); }
  // Whether any paint of the canvas, whole or of areas, or of the image of
  // objects floating over it, waits or is under way: the window does not
  // yet show the drawing as it is.
  bool paintPending() const;

  // Moves the view to the shift (x, y). The canvas image is shifted and
  // only the strips that come into view are painted when it holds nothing
  // but a whole redraw of the same view; otherwise all is redrawn.
  void scrollCanvasTo(int x, int y);

signals:
  void compoundButtonsStateChanged(bool btCreate, bool btBreak, bool btOpen, bool btClose);
  void convertLineSplineButtonStateChanged(bool enabled);
  void alignButtonsStateChanged(bool enabled);
  void addClipToLibraryButtonStateChanged();

public slots:
  void onScrollByX(int value);
  void onScrollByY(int value);
  void gridDeleted(int grid);

protected:
  void mousePressEvent(QMouseEvent *event) override;
  void mouseReleaseEvent(QMouseEvent *event) override;
  void mouseMoveEvent(QMouseEvent *event) override;
  void wheelEvent(QWheelEvent *event) override;
  void keyPressEvent(QKeyEvent *event) override;
  void keyReleaseEvent(QKeyEvent *event) override;
  void focusInEvent(QFocusEvent *event) override;
  void showEvent(QShowEvent *event) override;
  void closeEvent(QCloseEvent *event) override;
  void paintEvent(QPaintEvent *event) override;
  void resizeEvent(QResizeEvent *event) override;

private:
  ExportDlg *exportDlg = nullptr; // owns; null until the first export

  // The export dialog of exportFigure is in use, and a close came meanwhile:
  // the window closes once the export has returned.
  bool exporting = false;
  bool closeAfterExport = false;
  // One undo or redo step in a paint bracket; refused during a gesture.
  void stepHistory(void (UndoQueue::*step)());
  // Begins the painter on the back buffer (unless active) with the given
  // antialiasing hint.
  void openBracket(bool antialias);
  // Begins the painter on the back buffer unless active; whatever it
  // paints may differ from a whole redraw, so a scroll redraws all.
  void beginOnBuffer();
  // Paints the canvas rectangles areas as a whole redraw paints them.
  void paintStrips(const QVector<QRect> &areas);
  // What a whole redraw of the canvas depends on besides the shift.
  struct CanvasView {
    float zoom = 0.0f;
    float pixPerInchX = 0.0f;
    float pixPerInchY = 0.0f;
    int width = 0;
    int height = 0;
    bool antialias = false;
    bool gridOn = false;
    int gridIndex = 0;
    bool showMargin = false;
    int paintMode = 0;
    QRgb background = 0;
    bool operator==(const CanvasView &o) const;
  };
  CanvasView currentView() const;
  // Paints the whole canvas image and keeps what it was painted for. After
  // a change of the view alone (zoom, scroll, size) the drawing is as the
  // last paint left it, and the objects' kept boxes are trusted.
  // A paint that does not fit in one slice of time goes on in slices from
  // the event loop into an image of its own, while the window shows the
  // picture before it moved and scaled to the new view (or, with none, what
  // is painted so far); it takes the canvas image's place when done. A new
  // whole redraw abandons it.
  // Without firstSliceNow the first slice waits for the event loop too.
  void redrawWholeCanvas(bool viewOnly = false, bool firstSliceNow = true);
  // The next slice of the whole redraw under way; the canvas image takes it
  // when it is done.
  void paintSlice();
  bool takeFinishedPaint();
  // The canvas image becomes the picture it showed, moved and scaled to the
  // current view, while a whole redraw is painted.
  void showMovedPicture();
  // Whether there is such a picture, and drawing it on onto.
  bool pictureMovable() const;
  void drawMovedPicture(QPainter *onto) const;
  bool movePending = false; // the window shows the moved picture the canvas image does not hold yet
  std::unique_ptr<SlicedRedraw> wholeRedraw; // owns: the whole redraw under way, or null
  // The areas noted for repainting (see repaintAreasLater) are painted into
  // a copy of the canvas image, which gives the canvas image their pixels
  // when done. The view moving under it sends its area back to wait.
  QVector<QRect> waitingAreas;              // FIG units: the areas noted; empty for none
  std::unique_ptr<SlicedRedraw> areaRedraw; // owns: the repaint of areas under way, or null
  QVector<QRect> areasUnderWay;             // FIG units: the areas areaRedraw paints
  CanvasView areaView;                      // the view areaRedraw paints
  int areaShiftX = 0;
  int areaShiftY = 0;
  // The next slice of the repaint of the waiting areas, begun when none is
  // under way; false when nothing is left to paint.
  bool paintAreaSlice(qint64 budgetNs);
  void dropAreaRepaints();
  // Adds one area in the view to those waiting.
  void noteWaitingArea(const QRect &area);
  // Ends the repaint of an area under way, if any; its image becomes the
  // spare canvas.
  void endAreaRedraw();
  QTimer *sliceTimer = nullptr; // owned as child: runs the next slice
  // Turns in a row the canvas's slices left to work waiting for the share.
  int turnsLeftToWaiting = 0;
  QImage spareCanvas; // the next whole redraw or repaint of an area paints here
  QImage resizedFrom; // the canvas image before a resize, until a redraw shows it moved
  // The view the whole redraw under way paints.
  CanvasView redrawView;
  int redrawShiftX = 0;
  int redrawShiftY = 0;
  // Where the canvas image's picture lies: its scale and shift.
  bool pictureKnown = false;
  float pictureScaleX = 0.0f;
  float pictureScaleY = 0.0f;
  int pictureShiftX = 0;
  int pictureShiftY = 0;
  bool showPaintedSoFar = false; // the viewport shows the redraw's own image
  // A whole redraw after a change of the view alone, shown at once.
  void redisplayView();
  // Records that the canvas image holds a whole redraw of the current view.
  void keepCanvasView();
  bool canvasWhole = false; // the canvas image is a whole redraw of canvasView
  // The boxes on the page of the thin and the dashed strokes painted on the
  // canvas image: the engine lays those from where the window's edge cuts
  // them, so where one crosses an edge shifted pixels would not match a
  // redraw. Each box is kept once, however often a strip repaints it.
  QSet<QRect> canvasThinStrokeBoxes;
  void keepThinStrokeBoxes();
  // The canvas areas, after a scroll by (dx, dy), of the kept stroke boxes
  // that cross an edge of the window before or after it: there a shifted
  // canvas would not match a redraw, so they are painted again. False when
  // they would cover so much of the window that a whole redraw is cheaper.
  bool thinStrokeRepaints(int dx, int dy, QVector<QRect> *areas) const;
  QImage stripImage;   // the scrolled-in strips are painted here first
  QImage stripMarkers; // and their markers here
  // A transparent marker layer of the canvas image's size, the context's.
  // Without clear the whole redraw that follows clears it.
  void newMarkerLayer(bool clear = true);
  CanvasView canvasView;
  int canvasShiftX = 0;
  int canvasShiftY = 0;
  void connectScrollBars();
  void disconnectScrollBars();
  // The redraw after the scroll ranges changed: once, after the scroll bars
  // the ranges show or hide have resized the viewport.
  void redisplayAfterRanges();
};

// Snaps a FIG position during a gesture as the grid preferences say: the
// dragged objects for the copy and drag commands, the pointer otherwise
// (never in select mode).
void snapCursor(CFigContext *ctx, int *x, int *y);
