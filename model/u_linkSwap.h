#pragma once
// Links of other objects aimed at one object, for a step that changes them
// (re-seats them on another segment, deletes them, moves their points).
// While the step is applied the points carry copies and the step keeps the
// original records, untouched; undo frees the copies and puts the very same
// records back, so nothing that still refers to them is left dangling, and
// redo sets the copies exactly as the first execute left them, whatever a
// search would find now.

#include "model/FigObjects.h"

#include <QList>

class LinkSwap {
public:
  LinkSwap() = default;
  LinkSwap(const LinkSwap &) = delete;
  LinkSwap &operator=(const LinkSwap &) = delete;
  // Frees nothing: which records are whose depends on the step's state, so
  // the step's dispose calls decide (freeOriginals).
  ~LinkSwap() = default;

  // The first call finds every link of the tree aimed at target (or an
  // object inside it); every call puts a copy of each found record on its
  // point and keeps the record. Nothing when already detached.
  void detach(QList<FigObject *> *tree, FigObject *target);
  // Remembers what the copies look like now (or that a point lost its link).
  void recordAfter();
  // Sets the copies to what recordAfter remembered.
  void replayAfter();
  // Frees whatever link each point carries now and puts the original back.
  void reattach();
  // Frees the kept records: for a step leaving the history applied.
  void freeOriginals();

  // The points that carried the links found, in finding order.
  QList<FigPoint *> points() const;
  bool isDetached() const { return detached_; }

private:
  struct Entry {
    FigPoint *point = nullptr;   // borrows: a point of another object
    FigLink *original = nullptr; // owns while detached, else borrowed from point
    FigLink after;               // the copy's state after the first execute
    bool linkedAfter = false;    // whether the point kept a link then
    bool swapped = false;        // the point carries a copy, the record is kept here
  };
  QList<Entry> entries_;
  bool found_ = false;
  bool detached_ = false;
  bool recorded_ = false;
};
