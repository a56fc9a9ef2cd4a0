#pragma once
// Drives the drawing and editing modes without a window: one document
// painting into an image, commands chosen as the tool palette chooses them,
// and rows of pointer events handed to the mode handler slots the way the
// document window hands them on.

#include "Builders.h"
#include "model/hooks.h"
#include "modes/modeHooks.h"

#include <QImage>
#include <QString>
#include <vector>

namespace testsupport {

class GestureDriver {
public:
  enum class Kind { Press, Move, Release };
  // One pointer event at (x, y) in FIG units; Shift held or not.
  struct Row {
    Kind kind;
    int x;
    int y;
    Qt::MouseButton button = Qt::LeftButton;
    bool shift = false;
  };

  explicit GestureDriver(int width = 400, int height = 400);
  ~GestureDriver();
  GestureDriver(const GestureDriver &) = delete;
  GestureDriver &operator=(const GestureDriver &) = delete;

  CFigContext &ctx() { return canvas_.ctx; }
  QList<FigObject *> &objects() { return *canvas_.ctx.getWorkingRoot(); }

  // As a palette button does: a gesture still in progress is abandoned
  // (cancelGesture), the command becomes current and its mode, when one is
  // registered, is entered. The modes' own command changes (a paste
  // returning to the command before it) come here too.
  void selectCommand(int command);
  // As the document window does before a tool change or Close: the
  // gesture in progress ends without a trace, the pointer at (x, y).
  void cancelGesture(int x = 0, int y = 0);
  // The document window's Paste with the pointer at (x, y).
  void paste(int x, int y);
  // Hands each row to the handler slot the document window would call; a
  // right press goes through rightPress, as the window's does, with its
  // deselecting fallback.
  void feed(const std::vector<Row> &rows);

  // Repaints the whole back buffer from the document, as the window does
  // when it is exposed (a gesture's band included).
  void redraw();
  // The canvas as the window shows it: the back buffer with everything
  // painted so far, and a floating preview over it.
  QImage &image();
  // The back buffer alone.
  QImage &canvas() { return canvas_.finish(); }
  // The document as the FIG writer writes it to a file; empty when writing
  // failed.
  QString figText();

private:
  Canvas canvas_;
  QImage shown_;
  hooks::WindowHooks savedWindowHooks_;
  modehooks::Hooks savedModeHooks_;
};

} // namespace testsupport
