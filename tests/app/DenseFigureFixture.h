#pragma once
// The real main window with the dense drawing-like benchmark figure read
// from a file, without snapping, in a document window of a given size. The
// tests that use it choose their view and paint it themselves.

#include "MainWindowFixture.h"

#include "app/ShapesToolbar.h"
#include "bench/realFigure.h"
#include "model/FigContext.h"
#include "model/hooks.h"
#include "model/settings.h"

#include <QAbstractButton>
#include <QApplication>
#include <QFile>
#include <QMouseEvent>

class DenseFigureWindowTest : public MainWindowTest {
protected:
  // Reads objects objects of the dense layout from a file named name and
  // gives the document window the size size.
  void openDense(int objects, const QString &name, QSize size) {
    savedHooks = hooks::windowHooks();
    // The figure has objects off the page: reading it asks whether to shift
    // them, and the default answer leaves them as they are.
    hooks::windowHooks().messageBox = [](hooks::MessageKind, const QString &, const QString &, int,
                                         int def) { return def; };
    savedGrid = gridPreferences;
    gridPreferences.snapFlags = 0;
    const QString path = testsupport::tempPath(name);
    ASSERT_TRUE(realfigure::write(path, objects, 0, realfigure::DENSE));
    window->openFile(QFile::encodeName(path).constData());
    child = active();
    ASSERT_NE(child, nullptr);
    ASSERT_FALSE(child->untitled);
    ctx = child->figContext;
    child->resize(size);
    QApplication::processEvents();
    ctx->gridOn = false;
  }
  void TearDown() override {
    gridPreferences = savedGrid;
    MainWindowTest::TearDown();
    hooks::windowHooks() = savedHooks;
  }

  void tool(int command) { window->toolPalette->buttonFor(command)->click(); }

  void mouse(QEvent::Type type, QPoint p, Qt::MouseButton button, Qt::MouseButtons buttons) {
    QMouseEvent event(type, QPointF(p), child->viewport()->mapToGlobal(QPointF(p)), button, buttons,
                      Qt::NoModifier);
    QApplication::sendEvent(child->viewport(), &event);
  }
  void clickAt(QPoint p, Qt::MouseButton button = Qt::LeftButton) {
    mouse(QEvent::MouseMove, p, Qt::NoButton, Qt::NoButton);
    mouse(QEvent::MouseButtonPress, p, button, button);
    mouse(QEvent::MouseButtonRelease, p, button, Qt::NoButton);
  }

  GridPreferences savedGrid;
  hooks::WindowHooks savedHooks;
  QTChildFrm *child = nullptr; // borrows: the document read from the file
  CFigContext *ctx = nullptr;  // borrows: its figure
};
