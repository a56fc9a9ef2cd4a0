#pragma once
// What a walk over a whole drawing finds about its structure, kept between
// questions: the list, place and holding compound of every object, the order
// of the compounds, and the lines whose points link to each id. A step that
// only moves points (a nudge, a drag) keeps it; every other change lets go
// of it. It answers only where its answer is checked against the drawing as
// it is now (the object still at its place); callers walk the drawing when
// it cannot answer.
//
// Questions are answered by the callers' own walks until a step that only
// moved points has come between two of them: so a single edit costs no more
// than before, and a run of nudges or drags builds it once.

#include <QHash>
#include <QList>

#include <utility>
#include <vector>

class FigCompound;
class FigObject;

namespace drawingindex {

struct Place {
  QList<FigObject *> *list = nullptr; // borrows
  qsizetype index = -1;
  FigCompound *holder = nullptr; // borrows; null at the top level
};

// While clones stand in the drawing in place of its objects (a preview
// frame) no index is built or used.
class ClonesStandIn {
public:
  ClonesStandIn();
  ~ClonesStandIn();
  ClonesStandIn(const ClonesStandIn &) = delete;
  ClonesStandIn &operator=(const ClonesStandIn &) = delete;
};

// Where obj lies in the tree of root; false when the index cannot say.
bool placeOf(QList<FigObject *> *root, FigObject *obj, Place *out);
// The compound's place among the compounds of root, depth first: before its
// members (first) and after them (second); false when the index cannot say.
bool compoundOrder(QList<FigObject *> *root, FigCompound *c, std::pair<int, int> *out);
// The same two questions answered only from an index already built: a
// question about a few objects costs a walk of the drawing at most, where
// building the index costs several walks (a whole freeze on a figure of
// millions of objects).
// Up to this many objects, a caller asks only the kept index.
constexpr qsizetype FEW_FOR_BUILDING = 8;
bool keptPlaceOf(QList<FigObject *> *root, FigObject *obj, Place *out);
bool keptCompoundOrder(QList<FigObject *> *root, FigCompound *c, std::pair<int, int> *out);
// The lines and splines of root's tree that carry a link naming one of the
// ids, in the order a walk meets them; false when the index cannot say.
bool linkSources(QList<FigObject *> *root, const QList<long> &ids, QList<FigObject *> *out);
// The same from an index already built only, as keptPlaceOf.
bool keptLinkSources(QList<FigObject *> *root, const QList<long> &ids, QList<FigObject *> *out);

} // namespace drawingindex
