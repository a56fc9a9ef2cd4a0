#include "modes/e_elastic.h"

#include "model/ObjectFunctions.h"
#include "model/u_translate.h"
#include "modes/mode.h"
#include "render/u_redraw.h"

void elastic_moveobjects(CFigContext *ctx, QList<FigObject *> *objects, int x, int y) {
  if (!ctx || !objects || objects->isEmpty())
    return;
  cur_x = x;
  cur_y = y;
  const int dx = x - fix_x;
  const int dy = y - fix_y;

  QList<FigObject *> frame;
  cloneObjects(objects, &frame);
  replaceObjectsById(ctx, &frame);
  for (FigObject *clone : std::as_const(frame))
    translate_object(clone, dx, dy);
  // The drawing now holds the moved clones: the old place is wiped and the
  // new one painted in one pass.
  refresh_obj_area(ctx, &frame, &oldElasticObjectList, nullptr);
  replaceObjectsById(ctx, objects);

  // This frame's clones, back out of the drawing, are the next frame's old
  // place.
  deleteObjectList(&oldElasticObjectList);
  oldElasticObjectList.swap(frame);
}
