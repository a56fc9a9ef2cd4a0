#pragma once
// The main window with one figure opened from a file on disk, at a known
// scale, and the mouse and key events a user sends to its document window,
// given in FIG units.

#include "MainWindowFixture.h"

#include "Builders.h"
#include "fig/f_save.h"
#include "model/FigContext.h"
#include "model/settings.h"

#include <QKeyEvent>
#include <QMouseEvent>

class FigureWindowTest : public MainWindowTest {
protected:
  // Writes `figure` to a private file called `name` and opens it at 80
  // pixels per inch and `zoom`, unscrolled, with grid snapping off: one pixel
  // is 15 / zoom FIG units. It returns once the figure is painted, as a user
  // sees it before working on it: a whole paint's first slice clears the
  // markers and its last draws them again from the objects, so a marker a
  // test draws before then would come and go with the host's speed.
  void openFigure(const QString &name, const QByteArray &figure, float zoom = 1.0f) {
    savedGrid = gridPreferences;
    gridSaved = true;
    gridPreferences.snapFlags = 0;
    path = testsupport::tempPath(name);
    ASSERT_TRUE(testsupport::writeFile(path, figure));
    window->openFile(path.toUtf8().constData());
    child = active();
    ASSERT_NE(child, nullptr);
    ctx = child->figContext;
    ctx->pixPerInchX = ctx->pixPerInchY = 80.0f;
    ctx->zoom = zoom;
    ctx->shiftX = ctx->shiftY = 0;
    unitsPerPixel = qRound(15.0f / zoom);
    child->redisplayCanvas();
    childframetest::paintedOut(child);
  }
  void TearDown() override {
    if (gridSaved)
      gridPreferences = savedGrid;
    MainWindowTest::TearDown();
  }

  // A mouse event at a FIG position, sent as the pixel it falls on. It
  // carries the modifier keys held, as the platform's events do.
  void mouse(QEvent::Type type, QPoint fig, Qt::MouseButton button, Qt::MouseButtons buttons,
             Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    const QPointF local(fig / unitsPerPixel);
    QMouseEvent event(type, local, child->viewport()->mapToGlobal(local), button, buttons,
                      modifiers | heldKeys);
    QApplication::sendEvent(child->viewport(), &event);
  }
  void press(QPoint fig, Qt::MouseButton button = Qt::LeftButton) {
    mouse(QEvent::MouseButtonPress, fig, button, button);
  }
  // A move with the left button held.
  void drag(QPoint fig) { mouse(QEvent::MouseMove, fig, Qt::NoButton, Qt::LeftButton); }
  void release(QPoint fig, Qt::MouseButton button = Qt::LeftButton) {
    mouse(QEvent::MouseButtonRelease, fig, button, Qt::NoButton);
  }
  void click(QPoint fig, Qt::MouseButton button = Qt::LeftButton) {
    press(fig, button);
    release(fig, button);
  }
  void key(int code) {
    QKeyEvent event(QEvent::KeyPress, code, Qt::NoModifier);
    QApplication::sendEvent(child, &event);
  }

  // The document as the program writes it, saved to a private file `name`.
  QByteArray saved(const QString &name) {
    const QString out = testsupport::tempPath(name);
    EXPECT_TRUE(write_file(ctx, out));
    return testsupport::readFile(out);
  }
  qsizetype steps() const { return ctx->undoQueue.undoList.size(); }

  // Modifier keys a test holds down for the mouse events it sends.
  Qt::KeyboardModifiers heldKeys = Qt::NoModifier;
  GridPreferences savedGrid;
  bool gridSaved = false;
  int unitsPerPixel = 15;
  QString path;
  QTChildFrm *child = nullptr; // borrows: the opened document's window
  CFigContext *ctx = nullptr;  // borrows: its document
};

// The points of a line's chain, in order.
inline QList<QPoint> linePoints(FigObject *obj) {
  return testsupport::pointsOf(static_cast<FigLine *>(obj));
}
