#pragma once
// The window hooks of the command-line tools: status messages and message
// boxes go to standard error, and every question takes its default answer.

#include "model/hooks.h"

#include <QString>
#include <cstdio>

inline void installStderrHooks() {
  hooks::WindowHooks &h = hooks::windowHooks();
  h.showStatus = [](const QString &text, int) {
    std::fprintf(stderr, "%s\n", text.toLocal8Bit().constData());
  };
  h.messageBox = [](hooks::MessageKind, const QString &title, const QString &text, int,
                    int defaultButton) {
    std::fprintf(stderr, "%s%s%s\n", title.toLocal8Bit().constData(), title.isEmpty() ? "" : ": ",
                 text.toLocal8Bit().constData());
    return defaultButton;
  };
}
