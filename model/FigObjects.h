#pragma once
// The in-memory form of a figure's objects. Objects are created empty with
// fixed defaults and filled by their creators; there are no constructors with
// arguments (points excepted). Coordinates are FIG units (1200 per inch, y
// downwards).

#include <QHash>
#include <QList>
#include <QString>

#include <cstddef>
#include <utility>
#include <vector>

class CFigContext;
class QPixmap;
class FigObject;
class FigPoint;

static_assert(sizeof(long) == 8, "object ids are 64-bit");

// Which arrowhead of an object: forward sits at the last point, backward at
// the first.
enum ArrowDirection : int { BACKWARD = 0, FORWARD = 1 };

// FIG object codes held in FigObject::objectType.
enum FigObjectType : int {
  O_ELLIPSE = 1,
  O_POLYLINE = 2,
  O_SPLINE = 3,
  O_TEXT = 4,
  O_ARC = 5,
  O_COMPOUND = 6,
};

// FIG line styles held in FigObject::lineStyle. The dashed and dotted ones
// repeat a pattern whose length the style value gives.
enum FigLineStyle : int {
  SOLID_LINE = 0,
  DASHED_LINE = 1,
  DOTTED_LINE = 2,
  DASH_DOT_LINE = 3,
  DASH_TWO_DOTS_LINE = 4,
  DASH_THREE_DOTS_LINE = 5,
};

// Sub-types of the object kinds, held in FigObject::subType.
enum PolylineSubType : int {
  T_POLYLINE = 1,
  T_BOX = 2,
  T_POLYGON = 3,
  T_ARCBOX = 4, // box with rounded corners
  T_PICTURE = 5,
};
// Odd sub-types are closed, even ones open.
enum SplineSubType : int {
  T_OPEN_APPROX = 0,
  T_CLOSED_APPROX = 1,
  T_OPEN_INTERP = 2,
  T_CLOSED_INTERP = 3,
  T_OPEN_XSPLINE = 4,
  T_CLOSED_XSPLINE = 5,
};
enum EllipseSubType : int {
  T_ELLIPSE_BY_RAD = 1,
  T_ELLIPSE_BY_DIA = 2,
  T_CIRCLE_BY_RAD = 3,
  T_CIRCLE_BY_DIA = 4,
};
enum ArcSubType : int {
  T_OPEN_ARC = 0,
  T_PIE_WEDGE_ARC = 1,
};
// Text justification.
enum TextSubType : int {
  T_LEFT_JUSTIFIED = 0,
  T_CENTER_JUSTIFIED = 1,
  T_RIGHT_JUSTIFIED = 2,
};
// Bits of a text's font flags (FigText::fontFlags, cur_textflags).
enum TextFontFlag : int {
  TEXT_RIGID = 1,   // keeps its size when its compound is scaled
  TEXT_SPECIAL = 2, // written for LaTeX as it stands
  TEXT_PS_FONT = 4, // a PostScript font; clear: a LaTeX font
};

// One FIG arrow line.
struct FigArrow {
  // Arrows, links, points, shape factors and objects are many in a large
  // figure; they come from the block pool (model/blockPool.h).
  static void *operator new(std::size_t size);
  static void operator delete(void *block, std::size_t size);

  int type = 0;
  int style = 0;
  float thickness = 0.0f; // 1/80 inch
  float width = 0.0f;     // FIG units
  float height = 0.0f;    // FIG units
};

// The id a link names. Every live link's id is counted, wherever the link
// lies (the drawing, the undo history, the clipboard): an object no link
// names has no linked line, which is then known without a walk over every
// line of a figure of millions of objects. Links live on the GUI thread only.
class LinkTargetId {
public:
  LinkTargetId() { count(id_, 1); }
  LinkTargetId(long id) : id_(id) { count(id_, 1); }
  LinkTargetId(const LinkTargetId &other) : id_(other.id_) { count(id_, 1); }
  LinkTargetId &operator=(const LinkTargetId &other) { return *this = other.id_; }
  LinkTargetId &operator=(long id) {
    if (id != id_) {
      count(id_, -1);
      id_ = id;
      count(id_, 1);
    }
    return *this;
  }
  ~LinkTargetId() { count(id_, -1); }
  operator long() const { return id_; }

  // Whether some live link names the id (never for -1, no target), and how
  // many do.
  static bool named(long id);
  static int links(long id);
  // Whether any live link names an object at all: with none, no point
  // follows any object, which is known without a walk over the objects.
  static bool anyNamed();

private:
  static void count(long id, int delta);
  long id_ = -1;
};

// Smart link of a path point attached to a target object.
struct FigLink {
  static void *operator new(std::size_t size);
  static void operator delete(void *block, std::size_t size);

  LinkTargetId targetObjId;
  FigPoint *srcPoint = nullptr;         // borrows: the point that owns this link
  FigPoint *targetLeftPoint = nullptr;  // borrows: point of the target's chain, or null
  FigPoint *targetRightPoint = nullptr; // borrows: point of the target's chain, or null
  int targetLeftPointIdx = -1;
  int targetRightPointIdx = -1;
  bool anchored = false;

  FigLink() = default;
  FigLink(long targetId, FigPoint *src) : targetObjId(targetId), srcPoint(src) {}
};

// A point of a chain (polylines, splines) or an embedded point (ellipses,
// arcs, compounds, the drawing), which use only x and y.
class FigPoint {
public:
  FigPoint() = default;
  FigPoint(int px, int py) : x(px), y(py) {}
  // Copies take position, marker state, owner and a copy of the link (whose
  // srcPoint is the new point); they never take `next`: a copy is not part of
  // the source's chain, and an assigned point keeps its own successor.
  FigPoint(const FigPoint &other);
  FigPoint &operator=(const FigPoint &other);
  virtual ~FigPoint();

  static void *operator new(std::size_t size);
  static void operator delete(void *block, std::size_t size);

  int x = 0;
  int y = 0;
  int markerState = 0;
  FigLink *link = nullptr;    // owns
  FigPoint *next = nullptr;   // borrows: the chain is freed by its owner (free_points)
  FigObject *owner = nullptr; // borrows: the polyline or spline holding the point
};

// Shape factor of the matching spline point.
struct FigShapeFactor {
  static void *operator new(std::size_t size);
  static void operator delete(void *block, std::size_t size);

  double value = 0.0;
  FigShapeFactor *next = nullptr; // borrows: the chain is freed by free_sfactors
};

// Picture record of a picture polyline (sub-type 5).
class FigPic {
public:
  FigPic() = default;
  ~FigPic();
  FigPic(const FigPic &) = delete;
  FigPic &operator=(const FigPic &) = delete;

  QString fileName;
  int type = 0;
  int flipped = 0;
  int imageWidth = 0;
  int imageHeight = 0;
  int rotation = 0;
  int displayWidth = 0;
  int displayHeight = 0;
  int pixmapFlipped = 0;
  QPixmap *pixmap = nullptr; // owns
};

// The flag that leaves an object out of repaints. The set flags are listed
// apart, so that clearing every one of them after a step costs what was set
// rather than a walk over a figure of millions of objects, where the flag is
// almost always clear. Objects live on the GUI thread only, as does the list.
class IgnoreFlag {
public:
  IgnoreFlag() = default;
  IgnoreFlag(const IgnoreFlag &other) { set(other); }
  IgnoreFlag &operator=(const IgnoreFlag &other) {
    set(other);
    return *this;
  }
  IgnoreFlag &operator=(bool on) {
    set(on);
    return *this;
  }
  ~IgnoreFlag() { set(false); }
  operator bool() const { return slot_ >= 0; }

  // Clears every flag that is set, of any object; an object that leaves the
  // drawing takes its flag along, so no walk can find them all.
  static void clearAll();
  // How many flags are set now.
  static std::size_t setCount();

private:
  void set(bool on);
  int slot_ = -1; // place in the list of set flags; -1 while clear
};

// Set while a drag has lifted the object off the canvas to float with the
// pointer: every paint of the canvas leaves it out (and its markers) until
// it lands, whatever the repaints do with the ignore flags meanwhile. A copy
// of an object starts clear: a clone is never lifted with its original.
class LiftFlag {
public:
  LiftFlag() = default;
  LiftFlag(const LiftFlag &) {}
  LiftFlag &operator=(const LiftFlag &) { return *this; }
  LiftFlag &operator=(bool on) {
    on_ = on;
    return *this;
  }
  operator bool() const { return on_; }

private:
  bool on_ = false;
};

// The flag that selects an object. The tagged objects are listed apart, so
// that the questions asked after every edit (is anything selected, which
// objects are) cost a pass over the drawing's list of pointers when few are
// tagged anywhere, instead of a visit to every object of a figure of
// millions. The list holds every tagged object, of any drawing, clipboard or
// history step; objects live on the GUI thread only, as does the list.
class TagFlag {
public:
  TagFlag() = default;
  TagFlag &operator=(bool on) {
    set(on);
    return *this;
  }
  // One object's flag takes another's value.
  TagFlag &operator=(const TagFlag &other) {
    set(other);
    return *this;
  }
  ~TagFlag() { set(false); }
  operator bool() const { return slot_ >= 0; }

  // How many objects are tagged now, anywhere.
  static std::size_t setCount();
  // The tagged objects, anywhere, in no order.
  static std::vector<FigObject *> taggedObjects();

private:
  // Copied only as part of an object's state: each flag belongs to the
  // object it lies in.
  friend struct FigObjectHandling;
  TagFlag(const TagFlag &other) { set(other); }
  void set(bool on);
  int slot_ = -1; // place in the list of tagged objects; -1 while clear
};

// Selection and display state; first base of every object.
struct FigObjectHandling {
  TagFlag tagged;
  LiftFlag lifted;
  int marked = 0; // 0 no markers, 1 markers shown, 2 markers of a tagged object
  IgnoreFlag ignore;
  // The box around the object's points as the painter last found it; it
  // holds only while hullStamp equals geometryStamp().
  int hull[4] = {0, 0, 0, 0};
  unsigned hullStamp = 0;
};

// A count of the edits that may have moved the points of any object. Boxes
// kept from points (FigObjectHandling::hull) hold while it stays the same;
// it is never 0, so a new object's box never holds.
unsigned geometryStamp();
void bumpGeometryStamp();

// A change whose every moved or added object is known (members of compounds
// included, as the caller lists them) need not let go of every kept box:
// only those of the listed objects are dropped, the stamp stays, and the
// objects are noted, so that what a repaint keeps about where objects lie
// can be brought up to date for them alone. linksKept tells that the change
// added, removed or altered no link and no object.
void noteMovedObjects(std::vector<FigObject *> moved, bool linksKept);
// A count of every change, noted or not; it never stands still across one.
unsigned changeCount();
// Appends the objects noted since the change count was `since`, oldest
// first; false when a change since then was not noted or is no longer held.
// The pointers may have been freed since: only compare them.
bool movedSince(unsigned since, std::vector<FigObject *> *out);
// Whether every change since the change count was `since` was noted with
// its links kept.
bool linksKeptSince(unsigned since);

class FigObject : public FigObjectHandling {
public:
  FigObject() = default;
  virtual ~FigObject();
  // Sized: the virtual destructor hands over the size of the whole object.
  static void *operator new(std::size_t size);
  static void operator delete(void *block, std::size_t size);
  // A deep copy of the same kind with the same id, owned by the caller; null
  // when the copy could not be made.
  virtual FigObject *clone() const;
  virtual void draw(CFigContext *ctx);
  // Bounding box in FIG units. The first flag is read by texts only (reach
  // down to the descent); the second adds line width and arrowheads.
  virtual void getBounds(CFigContext *ctx, int *xmin, int *ymin, int *xmax, int *ymax,
                         bool withDescent, bool withLineWidthAndArrows);
  // A box found without flattening a curve or laying out a head: it lies
  // within the box of getBounds with line width and arrowheads (descent or
  // not), and that box lies within it widened by *reach on every side.
  // False where no such box comes cheaper than that box itself.
  virtual bool innerBounds(CFigContext *ctx, int *xmin, int *ymin, int *xmax, int *ymax,
                           int *reach);

  // The mark of the paint that holds the object across turns of the event
  // loop (see model/freedObjects.h); 0 when none does. Never copied.
  unsigned freeWatch = 0;
  int convertedFromSubType = -1;
  int objectType = 0;
  long id = -1;
  int subType = 0;
  int lineStyle = 0;
  int thickness = 0;
  int penColor = 0;
  int fillColor = -1;
  int areaFill = -1;
  int depth = 0;
  int penStyle = -1;
  float styleVal = 0.0f;
  FigArrow *forwardArrow = nullptr;  // owns
  FigArrow *backwardArrow = nullptr; // owns
  QString comment;

protected:
  FigObject(const FigObject &) = delete;
  FigObject &operator=(const FigObject &) = delete;
  // Copies the selection state, convertedFromSubType, the attributes from
  // subType to styleVal, id, comment and copies of both arrows.
  void copyBaseTo(FigObject *target) const;
};

// The point chain of polylines and splines; the owning object frees it.
class FigPath {
public:
  FigPoint *points = nullptr; // owns (released by ~FigLine / ~FigSpline)

  FigPoint *getPoint(int i) const;
  int getIndex(const FigPoint *p) const;
  // The point before p; null when p is the first point or not in the chain;
  // for null the last point.
  FigPoint *findPredecessor(const FigPoint *p) const;
  int getNumPoints() const;
};

// Measured text metrics and cached LaTeX images; second base of FigText.
class FigTextHandling {
public:
  FigTextHandling() = default;
  ~FigTextHandling();
  FigTextHandling(const FigTextHandling &) = delete;
  FigTextHandling &operator=(const FigTextHandling &) = delete;

  int width = 0;
  int height = 0;
  float cachedZoom = 0.0f;
  // [0] paint mode 3 and every mode but 10 and 11, [1] mode 10, [2] mode 11.
  QHash<int, QPixmap *> images[3]; // owns the pixmaps
  bool texCallFailed = false;

  void disposeImages();
};

class FigEllipse : public FigObject {
public:
  FigEllipse();
  ~FigEllipse() override;
  FigObject *clone() const override;
  void draw(CFigContext *ctx) override;
  void getBounds(CFigContext *ctx, int *xmin, int *ymin, int *xmax, int *ymax, bool withDescent,
                 bool withLineWidthAndArrows) override;

  float angle = 0.0f;
  int direction = 1;
  FigPoint center;
  FigPoint radii;
  FigPoint start;
  FigPoint end;
};

class FigArc : public FigObject {
public:
  FigArc();
  ~FigArc() override;
  FigObject *clone() const override;
  void draw(CFigContext *ctx) override;
  void getBounds(CFigContext *ctx, int *xmin, int *ymin, int *xmax, int *ymax, bool withDescent,
                 bool withLineWidthAndArrows) override;
  bool innerBounds(CFigContext *ctx, int *xmin, int *ymin, int *xmax, int *ymax,
                   int *reach) override;

  int capStyle = 0;
  int direction = 0;
  float centerX = 0.0f;
  float centerY = 0.0f;
  FigPoint point[3];
};

class FigLine : public FigObject, public FigPath {
public:
  FigLine();
  ~FigLine() override;
  FigObject *clone() const override;
  void draw(CFigContext *ctx) override;
  void getBounds(CFigContext *ctx, int *xmin, int *ymin, int *xmax, int *ymax, bool withDescent,
                 bool withLineWidthAndArrows) override;
  bool innerBounds(CFigContext *ctx, int *xmin, int *ymin, int *xmax, int *ymax,
                   int *reach) override;

  int capStyle = 0;
  int joinStyle = 0;
  int radius = -1;
  FigPic *pic = nullptr; // owns

  FigPoint *getUpperLeft() const;
  FigPoint *getUpperRight() const;
  FigPoint *getLowerRight() const;
  FigPoint *getLowerLeft() const;
  int getCenterX() const;
  int getCenterY() const;
  int getWidth() const;
  int getHeight() const;
};

class FigSpline : public FigObject, public FigPath {
public:
  FigSpline();
  ~FigSpline() override;
  FigObject *clone() const override;
  void draw(CFigContext *ctx) override;
  void getBounds(CFigContext *ctx, int *xmin, int *ymin, int *xmax, int *ymax, bool withDescent,
                 bool withLineWidthAndArrows) override;
  bool innerBounds(CFigContext *ctx, int *xmin, int *ymin, int *xmax, int *ymax,
                   int *reach) override;

  int capStyle = 0;
  FigShapeFactor *shapeFactors = nullptr; // owns

  FigShapeFactor *getShapeFactor(int i) const;
};

class FigText : public FigObject, public FigTextHandling {
public:
  FigText();
  ~FigText() override;
  FigObject *clone() const override;
  void draw(CFigContext *ctx) override;
  void getBounds(CFigContext *ctx, int *xmin, int *ymin, int *xmax, int *ymax, bool withDescent,
                 bool withLineWidthAndArrows) override;

  int font = 0;
  int fontSize = 0;
  int color = 0;
  float angle = 0.0f;
  int fontFlags = 0;
  int length = 0;
  int ascent = 0;
  int descent = 0;
  int x = 0;
  int y = 0;
  QString text;
};

class FigCompound : public FigObject {
public:
  FigCompound();
  ~FigCompound() override;
  FigObject *clone() const override;
  void draw(CFigContext *ctx) override;
  void getBounds(CFigContext *ctx, int *xmin, int *ymin, int *xmax, int *ymax, bool withDescent,
                 bool withLineWidthAndArrows) override;

  FigPoint upperLeft;
  FigPoint lowerRight;
  QList<FigObject *> *members; // owns the list and its members
};

// Kind casts that tolerate null and any other kind (they give null then).
inline FigCompound *asCompound(FigObject *obj) {
  return obj && obj->objectType == O_COMPOUND ? static_cast<FigCompound *>(obj) : nullptr;
}
inline QList<FigObject *> *membersOf(FigObject *obj) {
  FigCompound *c = asCompound(obj);
  return c ? c->members : nullptr;
}
// Calls fn for every object of the tree, compound members included, in
// pre-order.
template <typename Fn> void walkTree(QList<FigObject *> *list, Fn &&fn) {
  if (!list)
    return;
  for (FigObject *obj : std::as_const(*list)) {
    if (!obj)
      continue;
    fn(obj);
    walkTree(membersOf(obj), fn);
  }
}
// Appends from to to; into an empty list it shares from's data instead of
// copying it: a step on a whole big figure hands on its lists of objects
// several times.
inline void appendSharing(QList<FigObject *> *to, const QList<FigObject *> &from) {
  if (from.isEmpty())
    return;
  if (to->isEmpty())
    *to = from;
  else
    to->append(from);
}
// The point chain of a polyline or spline.
inline FigPath *pathOf(FigObject *obj) {
  if (obj && obj->objectType == O_POLYLINE)
    return static_cast<FigLine *>(obj);
  if (obj && obj->objectType == O_SPLINE)
    return static_cast<FigSpline *>(obj);
  return nullptr;
}
