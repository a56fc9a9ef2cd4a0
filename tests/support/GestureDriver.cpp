// The windowless driver of the drawing and editing modes.
#include "GestureDriver.h"

#include "fig/f_save.h"
#include "model/editorState.h"
#include "modes/e_clipboard.h"
#include "modes/e_copy.h"
#include "modes/e_elastic.h"
#include "modes/mode.h"
#include "modes/modeEntries.h"
#include "render/u_redraw.h"

#include <QFile>
#include <QPainter>
#include <QTemporaryDir>

namespace testsupport {

// Both hook tables are process-wide, so they are copied before the body replaces them and the
// destructor puts the copies back. Drivers whose lifetimes overlap must therefore end in reverse
// order of their construction.
GestureDriver::GestureDriver(int width, int height)
    : canvas_(width, height), savedWindowHooks_(hooks::windowHooks()),
      savedModeHooks_(modehooks::hooks()) {
  clearCanvasHandlers();
  resetEditorState();
  shift_down = ctrl_down = false;
  hooks::windowHooks() = hooks::WindowHooks();
  installRedrawHooks();
  modehooks::Hooks &mode = modehooks::hooks();
  mode = modehooks::Hooks();
  // Both hooks capture this driver, so they must not outlive it; the destructor ends them by
  // restoring the saved table.
  mode.selectCommand = [this](int command) { selectCommand(command); };
  mode.switchCommand = [this](int command) { selectCommand(command); };
  // Floating previews are shown over the canvas, as the window shows them.
  showListPreviewsOver(&canvas_.ctx, true);
}

GestureDriver::~GestureDriver() {
  pasteDocumentClosing(&canvas_.ctx);
  copyDocumentClosing(&canvas_.ctx);
  showListPreviewsOver(&canvas_.ctx, false);
  clearCanvasHandlers();
  resetEditorState();
  shift_down = ctrl_down = false;
  hooks::windowHooks() = savedWindowHooks_;
  modehooks::hooks() = savedModeHooks_;
}

void GestureDriver::selectCommand(int command) {
  // Runs first, while the handler slots and cur_command still belong to the mode being left.
  cancelGesture(cur_x, cur_y);
  clearCanvasHandlers();
  cur_command = command;
  // A command without an entry leaves the slots cleared, so feed() then passes on nothing but
  // right presses.
  if (ModeEntry entry = modeEntryFor(command))
    entry(&canvas_.ctx);
}

void GestureDriver::cancelGesture(int x, int y) {
  if (!gestureInProgress())
    return;
  canvas_.restart();
  abandonGesture(&canvas_.ctx, x, y);
}

void GestureDriver::paste(int x, int y) {
  if (gestureInProgress() || !clipboardHolds())
    return;
  canvas_.restart();
  // Must be saved before the next line overwrites cur_command, or the command to return to is
  // lost.
  previous_command = cur_command;
  cur_command = cmd::ClipPaste;
  clippaste_selected(&canvas_.ctx, x, y);
}

void GestureDriver::feed(const std::vector<Row> &rows) {
  CFigContext *ctx = &canvas_.ctx;
  for (const Row &row : rows) {
    canvas_.restart();
    // The qualifier handler runs only when Shift changes, and before the row's own event: rows
    // with shift false, true, true, false, starting from false, call it twice. The state carries
    // over to the next feed().
    if (row.shift != shift_down) {
      shift_down = row.shift;
      if (canvas_qualifier_proc)
        canvas_qualifier_proc(ctx, 0, 0);
    }
    switch (row.kind) {
    case Kind::Press:
      // The slots are read anew for each row, so a handler that installs another one during a
      // press decides who gets the following move.
      if (row.button == Qt::LeftButton && canvas_leftbut_proc)
        canvas_leftbut_proc(ctx, row.x, row.y);
      else if (row.button == Qt::RightButton)
        rightPress(ctx, row.x, row.y);
      break;
    case Kind::Move:
      if (canvas_locmove_proc)
        canvas_locmove_proc(ctx, row.x, row.y);
      // Tested after the first slot has run, so a change made there already counts for this move.
      if (canvas_locmove_proc2)
        canvas_locmove_proc2(ctx, ctx->movingObjects, row.x, row.y);
      break;
    case Kind::Release:
      if (row.button == Qt::LeftButton && canvas_leftbutUp_proc)
        canvas_leftbutUp_proc(ctx, row.x, row.y);
      break;
    }
  }
}

void GestureDriver::redraw() {
  canvas_.restart();
  // The corners are inclusive pixels: a canvas 400 wide is repainted from 0 to 399.
  redisplay_canvas(&canvas_.ctx, 0, 0, canvas_.image.width() - 1, canvas_.image.height() - 1);
}

QImage &GestureDriver::image() {
  QImage &canvas = canvas_.finish();
  // The preview is painted on a copy, so it never enters the back buffer. The returned reference
  // shows the new picture after the next call.
  shown_ = canvas.copy();
  QPainter over(&shown_);
  paintListPreview(&canvas_.ctx, &over, shown_.size(), shown_.rect());
  return shown_;
}

QString GestureDriver::figText() {
  QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("driven.fig"));
  if (!dir.isValid() || !write_file(&canvas_.ctx, path))
    return QString();
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly))
    return QString();
  // The text is read before the temporary folder goes away on return.
  return QString::fromLatin1(file.readAll());
}

} // namespace testsupport
