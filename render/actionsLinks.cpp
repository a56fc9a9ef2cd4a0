/*
 * Runs the search for smart links over a drawing as an undoable step. The first execute searches
 * and keeps the links it made along with the end points before and after; a later execute replays
 * that result. Undo takes the present links off, then puts back the former links and end points.
 */
#include "render/actionsLinks.h"

#include "model/u_links.h"
#include "render/smartLinks.h"

namespace {

// The end points of every link source in the tree: the only points a search
// for links moves.
void saveEndPoints(QList<FigObject *> *list, GeomSnapshot &snapshot) {
  if (!list)
    return;
  for (FigObject *obj : std::as_const(*list)) {
    if (!obj)
      continue;
    if (obj->objectType == O_COMPOUND) {
      saveEndPoints(static_cast<FigCompound *>(obj)->members, snapshot);
      continue;
    }
    // The cast below takes whatever is not a polyline for a spline, so only those two kinds may
    // pass this test.
    if (!isLinkableSourceObject(obj))
      continue;
    FigPath *path = obj->objectType == O_POLYLINE
                        ? static_cast<FigPath *>(static_cast<FigLine *>(obj))
                        : static_cast<FigSpline *>(obj);
    FigPoint *last = path->points;
    while (last && last->next)
      last = last->next;
    snapshot.savePoint(path->points);
    snapshot.savePoint(last);
  }
}

} // namespace

CreateSmartLinksForDrawingAction::CreateSmartLinksForDrawingAction(QList<FigObject *> *list) {
  parentList = list;
  if (list)
    refreshObjects = *list;
}

bool CreateSmartLinksForDrawingAction::execute(CFigContext *ctx) {
  // The links present now belong to their points; from here on to the step.
  oldLinks.clear();
  getAllLinks(parentList, oldLinks);
  removeAllLinks(parentList, true);
  if (!searched_) {
    saveEndPoints(parentList, before_);
    createSmartLinks(ctx, parentList, parentList, &newLinks);
    saveEndPoints(parentList, after_);
    searched_ = true;
  } else {
    restoreLinks(&newLinks);
    after_.restore();
  }
  return true;
}

bool CreateSmartLinksForDrawingAction::undo(CFigContext *) {
  if (!searched_)
    return false;
  removeAllLinks(parentList, true);
  restoreLinks(&oldLinks);
  before_.restore();
  return true;
}

// While the action stands executed, newLinks are the ones in the drawing, so just the replaced
// oldLinks are deleted.
void CreateSmartLinksForDrawingAction::disposeAsUndo() {
  qDeleteAll(oldLinks);
  oldLinks.clear();
}

void CreateSmartLinksForDrawingAction::disposeAsRedo() {
  qDeleteAll(newLinks);
  newLinks.clear();
}
