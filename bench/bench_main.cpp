// Entry of the benchmark program; each bench/*.cpp registers its own cases.
// Painting and text measuring need a GUI application on the offscreen platform.
#include "bench/benchFolder.h"
#include "bench/benchScenes.h"
#include "bench/privateFolders.h"
#include "render/font.h"
#include "render/grid.h"

#include <QGuiApplication>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>

int main(int argc, char **argv) {
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  QTemporaryDir privateDir(QDir::tempPath() + QStringLiteral("/trazel-bench-XXXXXX"));
  if (!privateDir.isValid() || !benchsupport::usePrivateFolders(privateDir.path())) {
    std::fprintf(stderr, "no private temporary folder\n");
    return 1;
  }
  // Qt must not see the benchmark's own options.
  int qtArgc = 1;
  QGuiApplication app(qtArgc, argv);
  installFontSubstitutions();
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv))
    return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  // Pictures and painters must go while the application still exists.
  benchscenes::release();
  benchfolder::release();
  deleteGridDefinitions();
  return 0;
}
