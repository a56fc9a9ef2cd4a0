// libFuzzer target: the FIG reader on files held in memory. Every question
// takes its default answer; nothing is shown or written.
#include "fig/TrazelTextStream.h"
#include "fig/f_read.h"
#include "model/FigContext.h"
#include "model/hooks.h"
#include "model/settings.h"
#include "render/font.h"

#include <QGuiApplication>

#include <cstdint>
#include <cstdlib>

namespace {
int qtArgc = 1;
char qtName[] = "fuzz_fig_reader";
char *qtArgv[] = {qtName, nullptr};
} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***) {
  setenv("QT_QPA_PLATFORM", "offscreen", 1);
  static QGuiApplication app(qtArgc, qtArgv);
  installFontSubstitutions();
  // Pictures are loaded from their files, EPS ones through GhostScript: keep
  // the target on the reader itself.
  epsViewPreferencesData.generateEpsPreview = false;
  hooks::WindowHooks &h = hooks::windowHooks();
  h.showStatus = [](const QString &, int) {};
  h.messageBox = [](hooks::MessageKind, const QString &, const QString &, int, int def) {
    return def;
  };
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  const QByteArray bytes(reinterpret_cast<const char *>(data), static_cast<qsizetype>(size));
  for (FigEncoding encoding : {FigEncoding::Utf8, FigEncoding::Latin1}) {
    CFigContext ctx;
    TrazelTextStream in(bytes, encoding);
    read_fig_stream(&ctx, in, QStringLiteral("fuzz.fig"), &ctx.drawing,
                    encoding == FigEncoding::Latin1, 0, 0);
  }
  return 0;
}
