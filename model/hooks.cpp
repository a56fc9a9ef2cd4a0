/*
 * Passes the core's requests on to whatever functions are installed in one shared WindowHooks
 * record, testing for an empty hook before calling it. Questions without a hook fall back to a
 * default, false or an empty string, so the core also runs with no window. Painting and
 * GatheredRepaints turn paired open and close calls into object lifetimes, and repaintAround nests
 * the two around a change.
 */
#include "model/hooks.h"

#include "model/FigContext.h"

#include <QPainter>

namespace hooks {

WindowHooks &windowHooks() {
  // Built on the first call, so hooks can be installed from any start-up code without depending on
  // the order of static initialisation.
  static WindowHooks instance;
  return instance;
}

void setWindowModified(CFigContext *ctx, bool modified) {
  if (windowHooks().setWindowModified)
    windowHooks().setWindowModified(ctx, modified);
}

void layersChanged(CFigContext *ctx) {
  if (windowHooks().layersChanged)
    windowHooks().layersChanged(ctx);
}

void historyChanged(CFigContext *ctx) {
  if (windowHooks().historyChanged)
    windowHooks().historyChanged(ctx);
}

void showStatus(const QString &text, int timeoutMs) {
  if (windowHooks().showStatus)
    windowHooks().showStatus(text, timeoutMs);
}

int messageBox(MessageKind kind, const QString &title, const QString &text, int buttons,
               int defaultButton) {
  if (windowHooks().messageBox)
    return windowHooks().messageBox(kind, title, text, buttons, defaultButton);
  return defaultButton;
}

int messageBox(MessageKind kind, const QString &title, const QString &text, const QString &details,
               int buttons, int defaultButton) {
  if (details.isEmpty())
    return messageBox(kind, title, text, buttons, defaultButton);
  // The folding box is preferred; without it the details are joined to the text after a blank
  // line, so they still reach the plain box.
  if (windowHooks().detailedMessageBox)
    return windowHooks().detailedMessageBox(kind, title, text, details, buttons, defaultButton);
  return messageBox(kind, title, text + QStringLiteral("\n\n") + details, buttons, defaultButton);
}

QString askSaveFileName(QWidget *parent, const QString &caption, const QString &dir,
                        const QString &filter) {
  if (windowHooks().askSaveFileName)
    return windowHooks().askSaveFileName(parent, caption, dir, filter);
  return QString();
}

void refreshObjects(CFigContext *ctx, const QList<FigObject *> &objects, bool erase) {
  if (!objects.isEmpty() && windowHooks().refreshObjects)
    windowHooks().refreshObjects(ctx, objects, erase);
}

void refreshArea(CFigContext *ctx, int x1, int y1, int x2, int y2) {
  if (windowHooks().refreshArea)
    windowHooks().refreshArea(ctx, x1, y1, x2, y2);
}

void repaintAreasLater(CFigContext *ctx, const QList<QRect> &areas) {
  if (windowHooks().repaintAreasLater) {
    windowHooks().repaintAreasLater(ctx, areas);
    return;
  }
  // The fallback passes the rectangle's own corner coordinates; QRect::right() is left + width -
  // 1, so left 0 and width 10 give 9.
  for (const QRect &r : areas)
    refreshArea(ctx, r.left(), r.top(), r.right(), r.bottom());
}

bool viewArea(CFigContext *ctx, QRect *area) {
  // A null area answers false before the window is asked.
  return windowHooks().viewArea && area && windowHooks().viewArea(ctx, area);
}

bool paintPending(CFigContext *ctx) {
  return windowHooks().paintPending && windowHooks().paintPending(ctx);
}

void redisplayCanvas(CFigContext *ctx) {
  if (windowHooks().redisplayCanvas)
    windowHooks().redisplayCanvas(ctx);
}

void redisplayObjectList(CFigContext *ctx, QList<FigObject *> *list, int depth) {
  if (windowHooks().redisplayObjectList)
    windowHooks().redisplayObjectList(ctx, list, depth);
}

Painting::Painting(CFigContext *ctx) : ctx_(ctx) {
  // An active painter means a bracket is already open. opened_ then stays false, and the
  // destructor leaves the closing to whoever opened it.
  if (!ctx_ || !windowHooks().paintBracket || (ctx_->painter && ctx_->painter->isActive()))
    return;
  windowHooks().paintBracket(ctx_, true);
  opened_ = true;
}

Painting::~Painting() {
  // The hook is tested again because it may have been emptied since the constructor ran.
  if (opened_ && windowHooks().paintBracket)
    windowHooks().paintBracket(ctx_, false);
}

GatheredRepaints::GatheredRepaints(CFigContext *ctx) : ctx_(ctx) {
  if (!ctx_ || !windowHooks().gatherRepaints)
    return;
  windowHooks().gatherRepaints(ctx_, true);
  opened_ = true;
}

GatheredRepaints::~GatheredRepaints() {
  // Closes only what this object opened, keeping the open and close calls paired when gatherings
  // nest.
  if (opened_ && windowHooks().gatherRepaints)
    windowHooks().gatherRepaints(ctx_, false);
}

void repaintAround(CFigContext *ctx, const QList<FigObject *> &objects,
                   const std::function<void()> &change) {
  // The declaration order matters: locals are destroyed in reverse, so the gathering closes first
  // and its repaint happens while the paint bracket is still open.
  Painting painting(ctx);
  const GatheredRepaints gathered(ctx);
  // Must come before change, while the objects still have their old areas; the call after it
  // covers the new ones. The list is used both times, so change must leave its objects alive.
  refreshObjects(ctx, objects, true);
  change();
  refreshObjects(ctx, objects, false);
}

} // namespace hooks
