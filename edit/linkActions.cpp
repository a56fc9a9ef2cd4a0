#include "edit/linkActions.h"

#include "edit/smartLinks.h"
#include "model/u_links.h"

namespace {

// The end points of every link source in the tree: the only points a search
// for links moves.
void saveEndPoints(QList<FigObject *> *list, StepGeometry &snapshot) {
  if (!list)
    return;
  for (FigObject *obj : std::as_const(*list)) {
    if (!obj)
      continue;
    if (obj->objectType == O_COMPOUND) {
      saveEndPoints(static_cast<FigCompound *>(obj)->members, snapshot);
      continue;
    }
    if (!isLinkableSourceObject(obj))
      continue;
    FigPath *path = pathOf(obj);
    snapshot.savePoint(path->points);
    snapshot.savePoint(path->findPredecessor(nullptr)); // the last point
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
  if (!endPoints_.isCaptured()) {
    saveEndPoints(parentList, endPoints_);
    createSmartLinks(ctx, parentList, parentList, &newLinks);
    endPoints_.captureAfter();
  } else {
    restoreLinks(&newLinks);
    endPoints_.restoreAfter();
  }
  return true;
}

bool CreateSmartLinksForDrawingAction::undo(CFigContext *) {
  if (!endPoints_.isCaptured())
    return false;
  removeAllLinks(parentList, true);
  restoreLinks(&oldLinks);
  endPoints_.restoreBefore();
  return true;
}

void CreateSmartLinksForDrawingAction::disposeAsUndo() {
  qDeleteAll(oldLinks);
  oldLinks.clear();
}

void CreateSmartLinksForDrawingAction::disposeAsRedo() {
  qDeleteAll(newLinks);
  newLinks.clear();
}
