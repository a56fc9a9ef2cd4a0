#pragma once
// The real main window with its document, snapping off, and the pointer
// driven through the document's viewport as a user drives it.

#include "ChildFrameFixture.h"
#include "MainWindowFixture.h"

#include "app/ShapesToolbar.h"
#include "model/FigContext.h"
#include "model/settings.h"

#include <QAbstractButton>
#include <QApplication>

class DocumentWindowTest : public MainWindowTest {
protected:
  void SetUp() override {
    MainWindowTest::SetUp();
    savedGrid = gridPreferences;
    gridPreferences.snapFlags = 0;
    child = active();
    ASSERT_NE(child, nullptr);
    ctx = child->figContext;
  }
  void TearDown() override {
    gridPreferences = savedGrid;
    MainWindowTest::TearDown();
  }

  // One canvas pixel to a FIG unit (80 pixels an inch at zoom 15) from the
  // origin, painted out as a user sees it before working: presses land on
  // the units sent, and no paint still under way clears a marker drawn later.
  void pixelPerUnit() {
    ctx->pixPerInchX = ctx->pixPerInchY = 80.0f;
    ctx->zoom = 15.0f;
    ctx->shiftX = ctx->shiftY = 0;
    child->redisplayCanvas();
    childframetest::paintedOut(child);
  }

  void tool(int command) { window->toolPalette->buttonFor(command)->click(); }

  void mouse(QEvent::Type type, QPoint p, Qt::MouseButton button, Qt::MouseButtons buttons,
             Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    childframetest::mouse(child, type, p, button, buttons, modifiers);
  }
  void moveTo(QPoint p) { childframetest::moveTo(child, p); }
  void clickAt(QPoint p, Qt::MouseButton button = Qt::LeftButton) {
    moveTo(p);
    childframetest::click(child, p, button);
  }

  GridPreferences savedGrid;
  QTChildFrm *child = nullptr; // borrows: the main window's document
  CFigContext *ctx = nullptr;  // borrows: the document's figure
};
