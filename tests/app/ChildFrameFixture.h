#pragma once
// A document window on the offscreen platform with the mode state and the
// window hooks reset around each test.

#include "PaintedCanvas.h"
#include "TestEnvironment.h"
#include "app/QTChildFrm.h"
#include "app/childFrameHooks.h"
#include "model/FigContext.h"
#include "model/hooks.h"
#include "model/settings.h"
#include "modes/mode.h"
#include "render/colorFunctions.h"
#include "render/markers.h"
#include "render/patterns.h"

#include <QApplication>
#include <QMouseEvent>
#include <gtest/gtest.h>
#include <memory>
#include <ostream>

namespace childframetest {

// Sends a mouse event to a document window's canvas (viewport coordinates).
inline void mouse(QTChildFrm *child, QEvent::Type type, QPoint pos, Qt::MouseButton button,
                  Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
  const QPointF local(pos);
  QMouseEvent event(type, local, child->viewport()->mapToGlobal(local), button, buttons, modifiers);
  QApplication::sendEvent(child->viewport(), &event);
}

inline void moveTo(QTChildFrm *child, QPoint pos) {
  mouse(child, QEvent::MouseMove, pos, Qt::NoButton, Qt::NoButton);
}

// A click: press and release of one button.
inline void click(QTChildFrm *child, QPoint pos, Qt::MouseButton button = Qt::LeftButton) {
  mouse(child, QEvent::MouseButtonPress, pos, button, button);
  mouse(child, QEvent::MouseButtonRelease, pos, button, Qt::NoButton);
}

} // namespace childframetest

class ChildFrameTest : public ::testing::Test {
protected:
  void SetUp() override {
    savedCoreHooks = hooks::windowHooks();
    savedGrid = gridPreferences;
    savedOther = otherPreferencesData;
    resetModeState();
    // The tables the program builds before its first window: a canvas
    // painted without them shows no pattern fills.
    set_colors();
    initializePatternBitmaps();
    createMarkers();
    childframe::hooks() = childframe::Hooks();
    frame = std::make_unique<QTChildFrm>(nullptr);
    frame->setAttribute(Qt::WA_DeleteOnClose, false);
    frame->resize(400, 300);
    frame->show();
    QApplication::processEvents();
    ctx = frame->figContext;
  }

  void TearDown() override {
    frame.reset();
    childframe::hooks() = childframe::Hooks();
    resetModeState();
    gridPreferences = savedGrid;
    otherPreferencesData = savedOther;
    hooks::windowHooks() = savedCoreHooks;
  }

  static void resetModeState() {
    clearCanvasHandlers();
    resetEditorState();
    shift_down = false;
    ctrl_down = false;
  }

  // Sends a mouse event to the canvas (viewport coordinates).
  void mouse(QEvent::Type type, int x, int y, Qt::MouseButton button, Qt::MouseButtons buttons,
             Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    childframetest::mouse(frame.get(), type, QPoint(x, y), button, buttons, modifiers);
  }
  void press(int x, int y, Qt::MouseButton button = Qt::LeftButton) {
    mouse(QEvent::MouseButtonPress, x, y, button, button);
  }
  void release(int x, int y, Qt::MouseButton button = Qt::LeftButton) {
    mouse(QEvent::MouseButtonRelease, x, y, button, Qt::NoButton);
  }
  void move(int x, int y, Qt::MouseButtons buttons = Qt::NoButton) {
    mouse(QEvent::MouseMove, x, y, Qt::NoButton, buttons);
  }

  std::unique_ptr<QTChildFrm> frame;
  CFigContext *ctx = nullptr;
  GridPreferences savedGrid;
  OtherPreferencesData savedOther;
  hooks::WindowHooks savedCoreHooks;
};
