/*
 * Swaps link records for copies and back, each entry's swapped flag telling whether its original
 * is held here. The first execute runs detach, edits the links, then recordAfter. Undo runs
 * reattach; redo runs detach, then replayAfter.
 */
#include "model/u_linkSwap.h"

#include "model/u_links.h"

void LinkSwap::detach(QList<FigObject *> *tree, FigObject *target) {
  if (detached_)
    return;
  if (!found_) {
    found_ = true;
    QList<FigLink *> links;
    findLinksThatConnectTo(tree, target, &links);
    for (FigLink *link : std::as_const(links)) {
      // The swap goes through the source point, so a record that point does not carry is skipped.
      if (!link || !link->srcPoint || link->srcPoint->link != link)
        continue;
      Entry e;
      e.point = link->srcPoint;
      e.original = link;
      entries_.append(e);
    }
  }
  for (Entry &e : entries_) {
    // Only the record found first is ever handed over; a point that carries
    // another one now is left alone.
    e.swapped = e.point->link == e.original;
    if (!e.swapped)
      continue;
    auto *copy = new FigLink(*e.original);
    copy->srcPoint = e.point;
    e.point->link = copy;
  }
  detached_ = true;
}

void LinkSwap::recordAfter() {
  for (Entry &e : entries_) {
    if (!e.swapped)
      continue;
    e.linkedAfter = e.point->link != nullptr;
    if (e.linkedAfter)
      e.after = *e.point->link;
  }
  recorded_ = true;
}

void LinkSwap::replayAfter() {
  // Without a detach first, the writes below would land on the originals.
  if (!recorded_ || !detached_)
    return;
  for (Entry &e : entries_) {
    if (!e.swapped)
      continue;
    if (!e.linkedAfter) {
      // This frees the copy detach has just made; the original stays in the entry for undo.
      delete e.point->link;
      e.point->link = nullptr;
      continue;
    }
    if (!e.point->link)
      e.point->link = new FigLink;
    *e.point->link = e.after;
    e.point->link->srcPoint = e.point;
  }
}

void LinkSwap::reattach() {
  if (!detached_)
    return;
  for (Entry &e : entries_) {
    if (!e.swapped)
      continue;
    // If the point already carries the original, deleting would free the record being restored.
    if (e.point->link != e.original)
      delete e.point->link;
    e.point->link = e.original;
    e.swapped = false;
  }
  detached_ = false;
}

void LinkSwap::freeOriginals() {
  if (!detached_)
    return;
  // Entries not swapped still have their record in use elsewhere.
  for (Entry &e : entries_)
    if (e.swapped)
      delete e.original;
  // found_ stays set, so a later detach searches no more and swaps nothing.
  entries_.clear();
  detached_ = false;
}

QList<FigPoint *> LinkSwap::points() const {
  QList<FigPoint *> out;
  for (const Entry &e : entries_)
    out.append(e.point);
  return out;
}
