#pragma once
// Where objects and points were, to put them back exactly. Undoing a
// scaling, a turn or a point move by the inverse change drifts (a size-10
// text scaled by 0.33 would come back as 9, a clamped corner radius not at
// all), so those steps save the geometry they and their link following are
// about to change and undo writes it back.
//
// Only values are saved: the objects and point chains must still be the same
// records with the same number of points when restore() runs, which holds for
// every change that moves, resizes or turns without adding or removing
// points.

#include "model/FigObjects.h"

#include <QList>
#include <QSet>
#include <QVector>

#include <vector>

class GeomSnapshot {
public:
  GeomSnapshot() = default;
  GeomSnapshot(const GeomSnapshot &) = delete;
  GeomSnapshot &operator=(const GeomSnapshot &) = delete;

  // Saves the geometry of obj: positions, sizes, angles, directions, the
  // sub-type and corner radius (a turn can make a box a polygon), shape
  // factors and arrowhead sizes; for a compound its corners and every member
  // at any depth. An object saved before is not saved again, so the first
  // save of a step wins.
  void saveObject(FigObject *obj);
  void saveObjects(const QList<FigObject *> &objs);
  // Saves the coordinates of one point of any object.
  void savePoint(FigPoint *p);
  // As saveObject and savePoint, for a record the caller knows is saved for
  // the first time (a walk of one object's tree meets each record once): it
  // is not looked up, which on every member of a whole big figure costs
  // more than the saving.
  void saveNewObject(FigObject *obj);
  void saveNewPoint(FigPoint *p);
  // Saves only the angle of a text or an ellipse saved for the first time:
  // a quarter turn gives every other field of it back. Nothing else of the
  // snapshot may hold that angle.
  void saveNewAngle(FigObject *obj);
  // Room for this many more records, angles and words of fields, where the
  // caller can count them: growing the vectors of a whole big figure's save
  // copies them again and again.
  void reserve(size_t records, size_t angles, size_t words);
  // The words saveNewObject keeps for obj alone (members not included).
  static size_t wordsOf(FigObject *obj);
  // Saves, with the values they have now, the records other saved, in the
  // same order: each once, as other holds them.
  void saveSameAs(const GeomSnapshot &other);

  // Writes every saved value back, the earliest save of a value last. A
  // text whose size or angle comes back different drops its cached LaTeX
  // images.
  void restore() const;

  void clear();
  bool isEmpty() const { return entries_.empty() && angles_.empty(); }

private:
  // One saved object (object set) or one saved point (point set).
  struct Entry {
    FigObject *object = nullptr; // borrows: a record of the drawing or of an undo step
    FigPoint *point = nullptr;   // borrows
    size_t first = 0;            // the object's fields in values_, in the order fieldsOf walks them
    size_t count = 0;
    int x = 0;
    int y = 0;
  };

  // Up to this many entries, whether a record was saved is looked up in
  // entries_ itself.
  static constexpr qsizetype SCAN_LIMIT = 16;

  // Whether record (an object or a point) is saved for the first time.
  bool firstSave(const void *record);
  // A record saved without firstSave: the look-up set, once made, holds it.
  void noteNew(const void *record);
  // The entries of obj alone and of p (members of a compound not included).
  void pushObject(FigObject *obj);
  void pushPoint(FigPoint *p);

  // In saving order; restored backwards so that the earliest save of a
  // value is the one left in place.
  std::vector<Entry> entries_;
  // Angles saved alone, a quarter of a whole record's room each: a turn of
  // a whole big figure saves tens of thousands.
  struct Angle {
    FigObject *object; // borrows: a text or an ellipse
    float angle;
  };
  std::vector<Angle> angles_;
  // The fields of every saved object, one after the other: a step of many
  // objects saves them without an allocation each.
  std::vector<quint32> values_;
  // borrows: the objects and points saved, once entries_ outgrows a look
  // through it, to save each once
  QSet<const void *> seen_;
};

// The geometry one step changes, saved before its first execute and right
// after it: undo writes back the first, redo the second.
class StepGeometry {
public:
  void saveObject(FigObject *obj);
  void savePoint(FigPoint *p);
  // See GeomSnapshot::saveNewObject.
  void saveNewObject(FigObject *obj);
  void saveNewPoint(FigPoint *p);
  void saveNewAngle(FigObject *obj);
  void reserve(size_t records, size_t angles, size_t words) {
    before_.reserve(records, angles, words);
  }
  // Saves, with the values they have now, every object and point saved
  // before: the state the step left.
  void captureAfter();
  void restoreBefore() const { before_.restore(); }
  void restoreAfter() const { after_.restore(); }
  bool isCaptured() const { return captured_; }
  void clear();

private:
  GeomSnapshot before_;
  GeomSnapshot after_;
  bool captured_ = false;
};
