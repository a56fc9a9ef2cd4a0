// figcrossing N OUT.fig: writes the benchmark figure of N page-sized crossing
// objects (bench/crossingFigure.h) to OUT.fig, for timing the canvas and
// other renderers on it. Exit status 0 on success, 2 when the file could not
// be written, 64 on bad usage.
#include "bench/crossingFigure.h"
#include "render/font.h"

#include <QGuiApplication>

#include <cstdio>
#include <cstdlib>

int main(int argc, char **argv) {
  if (!std::getenv("QT_QPA_PLATFORM"))
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
  int qtArgc = 1;
  QGuiApplication app(qtArgc, argv);
  bool ok = false;
  const int count = argc == 3 ? QString::fromLocal8Bit(argv[1]).toInt(&ok) : 0;
  if (!ok || count <= 0) {
    std::fprintf(stderr, "usage: figcrossing N OUT.fig\n");
    return 64;
  }
  // Texts are measured as the program measures them.
  installFontSubstitutions();
  if (!crossingfigure::write(QString::fromLocal8Bit(argv[2]), count)) {
    std::fprintf(stderr, "figcrossing: cannot write %s\n", argv[2]);
    return 2;
  }
  return 0;
}
