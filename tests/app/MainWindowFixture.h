#pragma once
// A main window started as the program starts it (without the event loop),
// with the application folder in this process's private root.

#include "PaintedCanvas.h"
#include "TestEnvironment.h"
#include "app/QTChildFrm.h"
#include "app/QTMainFrm.h"
#include "app/globals.h"
#include "app/run.h"
#include "model/logging.h"
#include "modes/mode.h"
#include "render/colorFunctions.h"
#include "render/markers.h"
#include "render/patterns.h"

#include <QApplication>
#include <QDir>
#include <QMdiArea>
#include <gtest/gtest.h>
#include <memory>

class MainWindowTest : public ::testing::Test {
protected:
  // Main windows made in this process (the first one's document is number 1).
  static inline int windowsMade = 0;

  void SetUp() override {
    ++windowsMade;
    appHomeDir = testsupport::privateRoot() + QStringLiteral("/apphome");
    QDir().mkpath(appHomeDir);
    reset_action_on();
    resetEditorState();
    shift_down = ctrl_down = false;
    // The tables the program builds before its window.
    set_colors();
    initializePatternBitmaps();
    createMarkers();
    window = std::make_unique<QTMainFrm>();
    mainWnd = window.get();
    window->show();
    char name[] = "trazel";
    char *argv[] = {name, nullptr};
    startSession(window.get(), 1, argv);
  }

  void TearDown() override {
    window.reset();
    mainWnd = nullptr;
    reset_action_on();
    clearCanvasHandlers();
    shift_down = ctrl_down = false;
    QsLogging::Logger::destroyInstance();
  }

  QTChildFrm *active() const { return window->activeMdiChild(); }

  std::unique_ptr<QTMainFrm> window;
};

// Runs the program as "trazel file" runs it, through run and its event
// loop, then closes its log and puts back the working folder, which run
// changes. Returns run's exit status.
inline int runWithFile(const QString &file) {
  const QString savedDir = QDir::currentPath();
  const QByteArray arg = file.toUtf8();
  char name[] = "trazel";
  char *argv[] = {name, const_cast<char *>(arg.constData()), nullptr};
  const int status = run(2, argv);
  QsLogging::Logger::destroyInstance();
  QDir::setCurrent(savedDir);
  return status;
}
