// Entry of the benchmark program; each bench/*.cpp registers its own cases.
// Painting and text measuring need a GUI application on the offscreen platform.
#include "render/grid.h"

#include <QGuiApplication>
#include <benchmark/benchmark.h>

int main(int argc, char **argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv))
    return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  deleteGridDefinitions();
  return 0;
}
