#pragma once
// What the dialogs of this folder ask of the window. The window fills these
// in with its own questions (which a session can answer by script); an empty
// hook runs the standard dialog.

#include <QString>
#include <functional>

class QWidget;

namespace dialoghooks {

struct Hooks {
  // The name of an existing file to open; empty when the user cancelled.
  std::function<QString(QWidget *parent, const QString &caption, const QString &dir,
                        const QString &filter)>
      askOpenFileName;
};

Hooks &hooks();

QString askOpenFileName(QWidget *parent, const QString &caption, const QString &dir,
                        const QString &filter = QString());

} // namespace dialoghooks
