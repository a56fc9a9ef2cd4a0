#pragma once
// One open document: its drawing, undo history, view, page setup, current
// colours, layer state and object-id counter.

#include "model/FigObjects.h"
#include "model/u_undo.h"

#include <QColor>
#include <QHash>
#include <QList>
#include <QMap>
#include <QString>

#include <memory>

class QPainter;
class QTChildFrm;
class ActionItem;

// Number of depths (layers) a document has.
constexpr int FIG_DEPTH_COUNT = 1000;
// Steps the undo history keeps.
constexpr int UNDO_STEP_LIMIT = 10000;

class FigDrawing {
public:
  FigDrawing() = default;
  virtual ~FigDrawing();
  FigDrawing(const FigDrawing &) = delete;
  FigDrawing &operator=(const FigDrawing &) = delete;

  // Bounds of all top-level objects, tagged or not; both flags are passed on.
  void getBounds(CFigContext *ctx, int *xmin, int *ymin, int *xmax, int *ymax, bool withDescent,
                 bool withLineWidthAndArrows);

  int resolution = 1200;
  QList<FigObject *> objects; // owns the objects
  FigPoint upperLeft;
  FigPoint lowerRight;
  QString comment;
  QMap<int, QColor> userColors;      // key = colour number - 32
  QHash<int, unsigned int *> shades; // owns: 41-entry table per user-colour key
};

// Work a layer above the model keeps for one document (the background LaTeX
// previews); it goes with the document, which ends that work.
class CFigContextAttachment {
public:
  CFigContextAttachment() = default;
  virtual ~CFigContextAttachment() = default;
  CFigContextAttachment(const CFigContextAttachment &) = delete;
  CFigContextAttachment &operator=(const CFigContextAttachment &) = delete;
};

class CFigContext {
public:
  CFigContext();
  explicit CFigContext(QTChildFrm *frame);
  virtual ~CFigContext();
  CFigContext(const CFigContext &) = delete;
  CFigContext &operator=(const CFigContext &) = delete;

  void initMembers();
  QList<FigObject *> *getWorkingRoot();
  long getNextId();
  void setPainter(QPainter *p);
  void setPixPerInch();
  void setModifiedflag();
  void resetModifiedflag();
  void saveZoomAndShift();
  void revertZoomAndShift();
  bool getDontHide1ptThickness() const;
  void setDontHide1ptThickness(bool value);
  bool isValidUserColorIndex(unsigned int n) const;
  // The lowest user colour key below USER_COLOR_KEY_COUNT not in use; -1
  // when every one is taken.
  int freeUserColorKey() const;
  // The key of a user colour with the same red, green and blue as c; -1
  // when there is none.
  int userColorKeyOf(QColor c) const;
  // Stores the colour with its shade table under freeUserColorKey() and
  // returns the key; -1, storing nothing, for an invalid colour or when no
  // key is free. Leaves the modified mark alone.
  int addUserColor(QColor c);

  QString fileName;
  QTChildFrm *frame = nullptr; // borrows: the document window, or null
  QPainter *painter = nullptr; // borrows: the back-buffer painter, or null
  // The LaTeX previews of this document being made or kept; null until a
  // preview is first needed.
  std::unique_ptr<CFigContextAttachment> texPreviews; // owns
  FigDrawing drawing;
  QList<FigObject *> *workingRoot = nullptr; // borrows: member list of the opened compound
  bool modified = false;
  UndoQueue undoQueue;
  QList<ActionItem *> *pendingActions = nullptr; // owns the list while a gesture runs
  QList<FigObject *> *movingObjects = nullptr;   // owns the list, not its objects
  FigObject *curObject = nullptr;                // borrows
  FigObject *reshapeCopy = nullptr;              // owns
  // The last frame's clone of a single-object point preview (spline, arc);
  // outlives the gesture until the next one starts.
  FigObject *previewObject = nullptr; // owns
  // The chain a polyline, polygon or spline gesture is tracing: its head and
  // last point. The gesture frees it when cancelled; the new object takes it;
  // a document closed in the middle of a trace frees it.
  FigPoint *tracePoints = nullptr; // owns the chain while a gesture traces it
  FigPoint *traceTail = nullptr;   // borrows: last point of tracePoints
  int shiftX = 0;
  int shiftY = 0;
  float zoom = 1.0f;
  int savedShiftX = 0;
  int savedShiftY = 0;
  float savedZoom = -1.0f;
  bool gridOn = false;
  int gridIndex = 0;
  int magnetMode = 0;
  bool metric = true;
  float pixPerInchX = 80.0f;
  float pixPerInchY = 80.0f;
  bool landscape = false;
  int paperIndex = 13;
  bool showMargin = true;
  bool flushLeft = true;
  bool multiplePages = false;
  float magnification = 100.0f;
  bool dontHide1ptThickness = false;
  int penColor = 0;
  int fillColor = 7;
  int areaFill = -1;
  int transparentColor = -2;
  bool activeLayers[FIG_DEPTH_COUNT];
  int paintMode = 10;
  int depthCounts[FIG_DEPTH_COUNT];
  int maxDepth = -1;
  int minDepth = -1;
  bool linkCursorShown = false;
  long lastId = 0;
  // The file was to be read as UTF-8 but was not UTF-8, and was read as
  // ISO 8859-1: it is saved in ISO 8859-1 again, whatever the "file
  // encoding" setting says, so that its texts keep their bytes.
  bool savedAsLatin1 = false;
};
