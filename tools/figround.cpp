// figround IN.fig OUT.fig: reads a FIG file with the program's own reader
// into a document without a window and writes it back with the program's
// own writer. Every question of the reader takes its default answer (No for
// the shift question); the reader's messages go to standard error. Exit
// status 0 on success, 1 when the file could not be read, 2 when it could
// not be written, 64 on bad usage.
#include "fig/f_read.h"
#include "fig/f_save.h"
#include "model/FigContext.h"
#include "model/sanitized.h"
#include "model/settings.h"
#include "render/font.h"
#include "tools/stderrHooks.h"

#include <QGuiApplication>

#include <cstdio>
#include <cstdlib>

int main(int argc, char **argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: figround IN.fig OUT.fig\n");
    return 64;
  }
  // Texts are measured with real fonts, which need a GUI application; no
  // display is needed for that.
  if (!std::getenv("QT_QPA_PLATFORM"))
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
  // A large figure gives two status lines per picture: write them in blocks
  // rather than one system call per line.
  static char errBuffer[1 << 16];
  std::setvbuf(stderr, errBuffer, _IOFBF, sizeof errBuffer);
  int qtArgc = 1;
  QGuiApplication app(qtArgc, argv);
  installFontSubstitutions();
  const QString in = QString::fromLocal8Bit(argv[1]);
  const QString out = QString::fromLocal8Bit(argv[2]);

  installStderrHooks();

  CFigContext ctx;
  if (!load_file(&ctx, in))
    return 1;
  if (!write_file(&ctx, out))
    return 2;
#if !TRAZEL_SANITIZED
  // Done: taking a large document apart object by object, and the
  // application after it, would only give back memory that the system takes
  // back at once when the process ends. Sanitizer builds take everything
  // apart, so that a leak stays visible.
  std::fflush(nullptr);
  std::_Exit(0);
#endif
  return 0;
}
