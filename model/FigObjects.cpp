#include "model/FigObjects.h"
#include "model/freedObjects.h"

#include "model/ObjectFunctions.h"
#include "model/blockPool.h"
#include "model/hooks.h"
#include "model/u_create.h"
#include "model/u_free.h"

#include <QPixmap>

#include <cstddef>
#include <type_traits>

namespace {

FigArrow *copyArrow(const FigArrow *arrow) {
  return arrow ? new FigArrow(*arrow) : nullptr;
}

void reportOutOfMemory() {
  hooks::showStatus(QStringLiteral("Running out of memory."));
}

// A path linked to itself: after its chain was copied the copy's links must
// name the copy's own points, not the source's.
void resolveSelfLinks(FigObject *copy, FigPath *path) {
  for (FigPoint *p = path->points; p; p = p->next) {
    FigLink *link = p->link;
    if (!link || link->targetObjId != copy->id || copy->id == -1)
      continue;
    link->targetLeftPoint = path->getPoint(link->targetLeftPointIdx);
    link->targetRightPoint = path->getPoint(link->targetRightPointIdx);
  }
}

} // namespace

// ---- FigPoint

FigPoint::FigPoint(const FigPoint &other)
    : x(other.x), y(other.y), markerState(other.markerState), owner(other.owner) {
  if (other.link) {
    link = new FigLink(*other.link);
    link->srcPoint = this;
  }
}

FigPoint &FigPoint::operator=(const FigPoint &other) {
  if (this == &other)
    return *this;
  x = other.x;
  y = other.y;
  markerState = other.markerState;
  owner = other.owner;
  FigLink *copy = nullptr;
  if (other.link) {
    copy = new FigLink(*other.link);
    copy->srcPoint = this;
  }
  delete link;
  link = copy;
  return *this;
}

FigPoint::~FigPoint() {
  delete link;
}

void *FigPoint::operator new(std::size_t size) {
  return blockpool::allocate(size);
}

void FigPoint::operator delete(void *block, std::size_t size) {
  blockpool::release(block, size);
}

void *FigShapeFactor::operator new(std::size_t size) {
  return blockpool::allocate(size);
}

void FigShapeFactor::operator delete(void *block, std::size_t size) {
  blockpool::release(block, size);
}

void *FigArrow::operator new(std::size_t size) {
  return blockpool::allocate(size);
}

void FigArrow::operator delete(void *block, std::size_t size) {
  blockpool::release(block, size);
}

void *FigLink::operator new(std::size_t size) {
  return blockpool::allocate(size);
}

void FigLink::operator delete(void *block, std::size_t size) {
  blockpool::release(block, size);
}

void *FigObject::operator new(std::size_t size) {
  return blockpool::allocate(size);
}

void FigObject::operator delete(void *block, std::size_t size) {
  blockpool::release(block, size);
}

// ---- FigPic

FigPic::~FigPic() {
  delete pixmap;
}

// ---- FigObject

namespace {

// How many live links name each id; ids no link names are not kept. Never
// freed: links held by static objects go after every static is gone.
QHash<long, int> &linksNaming() {
  static auto *counts = new QHash<long, int>;
  return *counts;
}

} // namespace

void LinkTargetId::count(long id, int delta) {
  if (id == -1)
    return;
  QHash<long, int> &counts = linksNaming();
  auto it = counts.find(id);
  if (it == counts.end()) {
    counts.insert(id, delta);
    return;
  }
  it.value() += delta;
  if (it.value() == 0)
    counts.erase(it);
}

bool LinkTargetId::named(long id) {
  return id != -1 && linksNaming().contains(id);
}

bool LinkTargetId::anyNamed() {
  return !linksNaming().isEmpty();
}

int LinkTargetId::links(long id) {
  return id == -1 ? 0 : linksNaming().value(id, 0);
}

namespace {

// The set ignore flags, each at its slot; borrows. Never freed, as the
// counts of links.
std::vector<IgnoreFlag *> &setIgnoreFlags() {
  static auto *flags = new std::vector<IgnoreFlag *>;
  return *flags;
}

// Puts flag in the list of set flags or takes it out (slotOf: its place in
// the list, -1 while clear); the list's last flag takes the place of one
// taken out.
template <typename Flag, typename SlotOf>
void setListed(std::vector<Flag *> &flags, Flag *flag, bool on, SlotOf slotOf) {
  int &slot = slotOf(flag);
  if (on == (slot >= 0))
    return;
  if (on) {
    slot = int(flags.size());
    flags.push_back(flag);
    return;
  }
  Flag *last = flags.back();
  flags[std::size_t(slot)] = last;
  slotOf(last) = slot;
  flags.pop_back();
  slot = -1;
}

// The set tag flags, each at its slot; borrows. Never freed, as the list of
// ignore flags.
std::vector<TagFlag *> &setTagFlags() {
  static auto *flags = new std::vector<TagFlag *>;
  return *flags;
}

// The object a flag lies in: every flag is the tag of an object's state.
static_assert(std::is_standard_layout_v<FigObjectHandling>);
FigObject *objectOf(TagFlag *flag) {
  auto *state = reinterpret_cast<FigObjectHandling *>(reinterpret_cast<char *>(flag) -
                                                      offsetof(FigObjectHandling, tagged));
  return static_cast<FigObject *>(state);
}

} // namespace

void TagFlag::set(bool on) {
  setListed(setTagFlags(), this, on, [](TagFlag *f) -> int & { return f->slot_; });
}

std::size_t TagFlag::setCount() {
  return setTagFlags().size();
}

std::vector<FigObject *> TagFlag::taggedObjects() {
  std::vector<FigObject *> objects;
  objects.reserve(setTagFlags().size());
  for (TagFlag *flag : setTagFlags())
    objects.push_back(objectOf(flag));
  return objects;
}

void IgnoreFlag::set(bool on) {
  setListed(setIgnoreFlags(), this, on, [](IgnoreFlag *f) -> int & { return f->slot_; });
}

void IgnoreFlag::clearAll() {
  std::vector<IgnoreFlag *> &flags = setIgnoreFlags();
  for (IgnoreFlag *flag : flags)
    flag->slot_ = -1;
  flags.clear();
}

std::size_t IgnoreFlag::setCount() {
  return setIgnoreFlags().size();
}

namespace {
unsigned currentGeometryStamp = 1;
unsigned currentChangeCount = 1;

// The noted changes since the last one that was not noted, oldest first:
// entry k holds the objects of change logBase + k + 1.
struct NotedChange {
  std::vector<FigObject *> moved; // only compared, never used
  bool linksKept = false;
};
unsigned logBase = 1;
std::vector<NotedChange> changeLog;
std::size_t loggedObjects = 0;
// Beyond these a reader is better off starting over than replaying.
constexpr std::size_t MAX_NOTED_CHANGES = 4096;
constexpr std::size_t MAX_NOTED_OBJECTS = 1000000;

void forgetLog() {
  changeLog.clear();
  loggedObjects = 0;
  logBase = currentChangeCount;
}

void forgetHull(FigObject *obj) {
  if (!obj)
    return;
  obj->hullStamp = 0;
}
} // namespace

unsigned geometryStamp() {
  return currentGeometryStamp;
}

void bumpGeometryStamp() {
  if (++currentGeometryStamp == 0)
    currentGeometryStamp = 1;
  ++currentChangeCount;
  forgetLog();
}

unsigned changeCount() {
  return currentChangeCount;
}

void noteMovedObjects(std::vector<FigObject *> moved, bool linksKept) {
  for (FigObject *obj : moved)
    forgetHull(obj);
  const std::size_t count = moved.size();
  if (changeLog.size() >= MAX_NOTED_CHANGES || loggedObjects + count > MAX_NOTED_OBJECTS) {
    // Too much to replay: readers start over, as after an unnoted change.
    bumpGeometryStamp();
    return;
  }
  ++currentChangeCount;
  // Kept as given: a step of a whole big figure is not copied once more.
  changeLog.push_back({std::move(moved), linksKept});
  loggedObjects += count;
}

bool movedSince(unsigned since, std::vector<FigObject *> *out) {
  if (since == currentChangeCount)
    return true;
  // Unsigned differences: the counts may wrap.
  if (since - logBase > currentChangeCount - logBase)
    return false;
  for (std::size_t k = since - logBase; k < changeLog.size(); ++k)
    out->insert(out->end(), changeLog[k].moved.cbegin(), changeLog[k].moved.cend());
  return true;
}

bool linksKeptSince(unsigned since) {
  if (since == currentChangeCount)
    return true;
  if (since - logBase > currentChangeCount - logBase)
    return false;
  for (std::size_t k = since - logBase; k < changeLog.size(); ++k)
    if (!changeLog[k].linksKept)
      return false;
  return true;
}

FigObject::~FigObject() {
  if (freeWatch)
    noteObjectFreed(this);
  delete forwardArrow;
  delete backwardArrow;
}

FigObject *FigObject::clone() const {
  return nullptr;
}

void FigObject::copyBaseTo(FigObject *target) const {
  target->tagged = tagged;
  target->marked = marked;
  target->ignore = ignore;
  target->convertedFromSubType = convertedFromSubType;
  target->id = id;
  target->subType = subType;
  target->lineStyle = lineStyle;
  target->thickness = thickness;
  target->penColor = penColor;
  target->fillColor = fillColor;
  target->areaFill = areaFill;
  target->depth = depth;
  target->penStyle = penStyle;
  target->styleVal = styleVal;
  target->comment = comment;
  delete target->forwardArrow;
  delete target->backwardArrow;
  target->forwardArrow = copyArrow(forwardArrow);
  target->backwardArrow = copyArrow(backwardArrow);
}

// ---- FigPath

FigPoint *FigPath::getPoint(int i) const {
  if (i < 0)
    return nullptr;
  FigPoint *p = points;
  for (; p && i > 0; i--)
    p = p->next;
  return p;
}

int FigPath::getIndex(const FigPoint *p) const {
  if (!p)
    return -1;
  int i = 0;
  for (FigPoint *q = points; q; q = q->next, i++)
    if (q == p)
      return i;
  return -1;
}

FigPoint *FigPath::findPredecessor(const FigPoint *p) const {
  FigPoint *prev = nullptr;
  for (FigPoint *q = points; q; q = q->next) {
    if (q == p)
      return prev;
    prev = q;
  }
  // Not found: for null this is the last point, otherwise p is foreign.
  return p ? nullptr : prev;
}

int FigPath::getNumPoints() const {
  int n = 0;
  for (FigPoint *q = points; q; q = q->next)
    n++;
  return n;
}

// ---- FigTextHandling

FigTextHandling::~FigTextHandling() {
  disposeImages();
}

void FigTextHandling::disposeImages() {
  for (auto &cache : images) {
    for (QPixmap *pixmap : std::as_const(cache))
      delete pixmap;
    cache.clear();
  }
}

// ---- FigEllipse

FigEllipse::FigEllipse() {
  objectType = O_ELLIPSE;
}

FigEllipse::~FigEllipse() = default;

FigObject *FigEllipse::clone() const {
  FigEllipse *copy = new FigEllipse;
  copyBaseTo(copy);
  copy->angle = angle;
  copy->direction = direction;
  copy->center = center;
  copy->radii = radii;
  copy->start = start;
  copy->end = end;
  return copy;
}

// ---- FigArc

FigArc::FigArc() {
  objectType = O_ARC;
}

FigArc::~FigArc() = default;

FigObject *FigArc::clone() const {
  FigArc *copy = new FigArc;
  copyBaseTo(copy);
  copy->capStyle = capStyle;
  copy->direction = direction;
  copy->centerX = centerX;
  copy->centerY = centerY;
  for (int i = 0; i < 3; i++)
    copy->point[i] = point[i];
  return copy;
}

// ---- FigLine

FigLine::FigLine() {
  objectType = O_POLYLINE;
}

FigLine::~FigLine() {
  delete pic;
  free_points(points);
}

FigObject *FigLine::clone() const {
  FigLine *copy = new FigLine;
  copyBaseTo(copy);
  copy->capStyle = capStyle;
  copy->joinStyle = joinStyle;
  copy->radius = radius;
  if (points) {
    copy->points = copy_points(points, true);
    if (!copy->points) {
      reportOutOfMemory();
      delete copy;
      return nullptr;
    }
    resolveSelfLinks(copy, copy);
  }
  if (pic) {
    FigPic *p = new FigPic;
    p->fileName = pic->fileName;
    p->type = pic->type;
    p->flipped = pic->flipped;
    p->rotation = pic->rotation;
    p->displayWidth = pic->displayWidth;
    p->displayHeight = pic->displayHeight;
    p->pixmapFlipped = pic->pixmapFlipped;
    if (pic->pixmap) {
      p->imageWidth = pic->imageWidth;
      p->imageHeight = pic->imageHeight;
      // Shared until one of them is given other pixels: a copy of every
      // pixel would double what a large picture takes.
      p->pixmap = new QPixmap(*pic->pixmap);
    }
    copy->pic = p;
  }
  return copy;
}

namespace {

// The corner search of box-like polylines: a point replaces the candidate
// when it lies at least as far towards the wanted corner on both axes.
FigPoint *findCorner(FigPoint *first, bool right, bool lower) {
  if (!first)
    return nullptr;
  FigPoint *candidate = first;
  for (FigPoint *p = first; p; p = p->next) {
    const bool xOk = right ? p->x >= candidate->x : p->x <= candidate->x;
    const bool yOk = lower ? p->y >= candidate->y : p->y <= candidate->y;
    if (xOk && yOk)
      candidate = p;
  }
  // The closing point repeats the first one and must not win over it.
  if (candidate->x == first->x && candidate->y == first->y)
    return first;
  return candidate;
}

} // namespace

FigPoint *FigLine::getUpperLeft() const {
  return findCorner(points, false, false);
}
FigPoint *FigLine::getUpperRight() const {
  return findCorner(points, true, false);
}
FigPoint *FigLine::getLowerRight() const {
  return findCorner(points, true, true);
}
FigPoint *FigLine::getLowerLeft() const {
  return findCorner(points, false, true);
}

int FigLine::getCenterX() const {
  const int left = getUpperLeft()->x;
  return left + (getLowerRight()->x - left) / 2;
}

int FigLine::getCenterY() const {
  const int top = getUpperLeft()->y;
  return top + (getLowerRight()->y - top) / 2;
}

int FigLine::getWidth() const {
  return getLowerRight()->x - getUpperLeft()->x;
}

int FigLine::getHeight() const {
  return getLowerRight()->y - getUpperLeft()->y;
}

// ---- FigSpline

FigSpline::FigSpline() {
  objectType = O_SPLINE;
}

FigSpline::~FigSpline() {
  free_sfactors(shapeFactors);
  free_points(points);
}

FigObject *FigSpline::clone() const {
  FigSpline *copy = new FigSpline;
  copyBaseTo(copy);
  copy->capStyle = capStyle;
  if (points) {
    copy->points = copy_points(points, true);
    if (!copy->points) {
      reportOutOfMemory();
      delete copy;
      return nullptr;
    }
    resolveSelfLinks(copy, copy);
  }
  if (shapeFactors) {
    copy->shapeFactors = copy_sfactors(shapeFactors);
    if (!copy->shapeFactors) {
      reportOutOfMemory();
      delete copy;
      return nullptr;
    }
  }
  return copy;
}

FigShapeFactor *FigSpline::getShapeFactor(int i) const {
  if (i < 0)
    return nullptr;
  FigShapeFactor *f = shapeFactors;
  for (; f && i > 0; i--)
    f = f->next;
  return f;
}

// ---- FigText

FigText::FigText() {
  objectType = O_TEXT;
}

FigText::~FigText() = default;

FigObject *FigText::clone() const {
  FigText *copy = new FigText;
  copyBaseTo(copy);
  // Texts are never converted and carry no arrowheads.
  copy->convertedFromSubType = -1;
  delete copy->forwardArrow;
  delete copy->backwardArrow;
  copy->forwardArrow = nullptr;
  copy->backwardArrow = nullptr;
  copy->width = width;
  copy->height = height;
  copy->cachedZoom = cachedZoom;
  copy->texCallFailed = texCallFailed;
  for (int i = 0; i < 3; i++)
    for (auto it = images[i].cbegin(); it != images[i].cend(); ++it)
      copy->images[i].insert(it.key(), it.value() ? new QPixmap(it.value()->copy()) : nullptr);
  copy->font = font;
  copy->fontSize = fontSize;
  copy->color = color;
  copy->angle = angle;
  copy->fontFlags = fontFlags;
  copy->length = length;
  copy->ascent = ascent;
  copy->descent = descent;
  copy->x = x;
  copy->y = y;
  copy->text = text;
  return copy;
}

// ---- FigCompound

FigCompound::FigCompound() : members(new QList<FigObject *>) {
  objectType = O_COMPOUND;
}

FigCompound::~FigCompound() {
  deleteObjectList(members);
  delete members;
}

FigObject *FigCompound::clone() const {
  FigCompound *copy = new FigCompound;
  copy->id = id;
  copy->comment = comment;
  copy->upperLeft = upperLeft;
  copy->lowerRight = lowerRight;
  copy->tagged = tagged;
  copy->marked = marked;
  cloneObjects(members, copy->members);
  return copy;
}
