// Entry of the window-side benchmark program: the process-wide steps of the
// program's own start-up (settings, grids, the application object, style,
// colours, patterns, markers) happen once here; each case builds its own main
// window. Settings live in a private temporary folder so the user's are never
// read or written.
#include "app/globals.h"
#include "app/run.h"
#include "bench/app/appBench.h"
#include "bench/privateFolders.h"
#include "model/logging.h"
#include "model/settings.h"
#include "render/colorFunctions.h"
#include "render/font.h"
#include "render/grid.h"
#include "render/markers.h"
#include "render/patterns.h"
#include "scripting/scripting.h"

#include <QApplication>
#include <QDir>
#include <QStyleFactory>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>

int main(int argc, char **argv) {
  setenv("QT_QPA_PLATFORM", "offscreen", 1);
  QTemporaryDir privateDir(QDir::tempPath() + QStringLiteral("/trazel-app-bench-XXXXXX"));
  if (!privateDir.isValid() || !benchsupport::usePrivateFolders(privateDir.path())) {
    std::fprintf(stderr, "no private temporary folder\n");
    return 1;
  }
  appbench::workDir() = privateDir.path();

  createDefaultGridDefinitions();
  readSettings();
  int result = 0;
  {
    // Qt must not see the benchmark's own options.
    int qtArgc = 1;
    QApplication app(qtArgc, argv);
    // The log file goes to the private folder, not beside the program.
    appHomeDir = privateDir.path();
    setLogFolder(appHomeDir);
    installFontSubstitutions();
    otherPreferencesData.widgetStyle = 0;
    QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
    set_colors();
    initializePatternBitmaps();
    createMarkers();

    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
      result = 1;
    } else {
      benchmark::RunSpecifiedBenchmarks();
      benchmark::Shutdown();
    }
    appbench::releaseSession();
    shutdownScripting();
    releaseProgramResources();
  }
  return result;
}
