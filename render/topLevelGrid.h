#pragma once
// Which top-level objects of the drawing a repaint of an area visits, and
// the choice of those it paints there, by their ignore flags.

#include "model/FigContext.h"
#include "model/FigObjects.h"
#include "model/ObjectFunctions.h"
#include "render/inkBoxes.h"

#include <QList>
#include <QRect>
#include <QVector>

#include <algorithm>
#include <vector>

namespace redraw {

// The top-level objects a repaint of the area visits, ascending indices into
// the drawing's list: those the grid finds near it and the `named` ones
// (found by id). False when every object must be visited: the grid does not
// hold, many objects are named, or one is not known.
bool visitedNear(CFigContext *ctx, const QRect &area, const QList<FigObject *> &named,
                 std::vector<qsizetype> &out);

// The same for several areas, nothing named: the objects near any of them.
bool visitedNear(CFigContext *ctx, const QVector<QRect> &areas, std::vector<qsizetype> &out);

// A whole paint of ctx lets go of what the grid of the top-level objects
// knew: a large figure's is then built anew while the window is idle.
void wantTopLevelGrid(CFigContext *ctx);

// Whether the object's ink may reach the area: objects far from it are
// told by their cheap boxes; a compound whose box reaches it paints nothing
// there unless one of its members does, where its exact bounds would work
// out every member's (a group of thousands of splines near a dragged
// object, at every frame). A marked compound goes by its exact bounds: its
// markers sit on their corners.
bool inkMayReach(CFigContext *ctx, InkBoxes &inkBox, const OverlapTest &overlap, FigObject *obj,
                 int x1, int y1, int x2, int y2);

template <typename IsLeftOut>
void selectTopLevel(CFigContext *ctx, bool leaveOut, int x1, int y1, int x2, int y2,
                    IsLeftOut isLeftOut, QList<FigObject *> *kept = nullptr,
                    const QList<FigObject *> *named = nullptr) {
  // Every flag of the drawing ends up cleared or chosen: members of
  // compounds are cleared here, top-level objects chosen below.
  const OverlapTest overlap(ctx);
  InkBoxes inkBox(ctx);
  const bool flagAll = !kept || (ctx->workingRoot && ctx->workingRoot != &ctx->drawing.objects);
  // When only the kept objects are read afterwards, the objects far from
  // the area need not be visited at all: their flags stay clear, as every
  // repaint leaves them.
  std::vector<qsizetype> near;
  const QRect area(
      QPoint(std::min(x1, x2) - 2 * overlap.mx - 1, std::min(y1, y2) - 2 * overlap.my - 1),
      QPoint(std::max(x1, x2) + 2 * overlap.mx + 1, std::max(y1, y2) + 2 * overlap.my + 1));
  const bool someOnly = !flagAll && named && visitedNear(ctx, area, *named, near);
  QList<FigObject *> &top = ctx->drawing.objects;
  const qsizetype count = someOnly ? qsizetype(near.size()) : top.size();
  for (qsizetype k = 0; k < count; ++k) {
    FigObject *obj = top.at(someOnly ? near[size_t(k)] : k);
    if (!obj)
      continue;
    if (obj->objectType == O_COMPOUND)
      clearIgnoreFlags(static_cast<FigCompound *>(obj)->members);
    const bool ignore =
        isLeftOut(obj) ? leaveOut : !inkMayReach(ctx, inkBox, overlap, obj, x1, y1, x2, y2);
    // When the drawing itself is the working root, a repaint of the kept
    // objects reads no other flag: they are left clear, as the repaint
    // leaves them, and written only when set, since writing every object of
    // the figure costs as much as reading it.
    if (flagAll)
      obj->ignore = ignore;
    else if (obj->ignore)
      obj->ignore = false;
    if (kept && !ignore)
      kept->append(obj);
  }
}

} // namespace redraw
