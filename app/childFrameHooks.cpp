#include "app/childFrameHooks.h"

#include "app/QTChildFrm.h"
#include "model/FigContext.h"
#include "model/hooks.h"
#include "render/u_redraw.h"

namespace childframe {

Hooks &hooks() {
  static Hooks instance;
  return instance;
}

} // namespace childframe

void installDocumentWindowHooks() {
  hooks::WindowHooks &h = hooks::windowHooks();
  h.redisplayCanvas = [](CFigContext *ctx) {
    if (ctx && ctx->frame)
      ctx->frame->redisplayCanvas();
    else
      redisplay_canvas(ctx);
  };
  h.refreshObjects = [](CFigContext *ctx, const QList<FigObject *> &objects, bool erase) {
    QList<FigObject *> list = objects;
    if (ctx && ctx->frame)
      ctx->frame->refreshObjArea(&list, erase);
    else
      refresh_obj_area(ctx, &list, erase);
  };
  h.refreshArea = [](CFigContext *ctx, int x1, int y1, int x2, int y2) {
    if (ctx && ctx->frame)
      ctx->frame->beginPaint();
    refresh_area(ctx, x1, y1, x2, y2, static_cast<FigObject *>(nullptr), false);
    if (ctx && ctx->frame)
      ctx->frame->endPaint();
  };
  h.redisplayObjectList = [](CFigContext *ctx, QList<FigObject *> *list, int depth) {
    if (ctx && ctx->frame)
      ctx->frame->redisplayObjectList(list, depth, nullptr);
    else
      redisplay_object_list(ctx, list, depth, nullptr);
  };
  h.windowDpi = [](QTChildFrm *frame, float *dpiX, float *dpiY) {
    if (!frame)
      return false;
    *dpiX = static_cast<float>(frame->logicalDpiX());
    *dpiY = static_cast<float>(frame->logicalDpiY());
    return true;
  };
  h.setWindowModified = [](CFigContext *ctx, bool modified) {
    if (ctx && ctx->frame)
      ctx->frame->setWindowModified(modified);
  };
}
