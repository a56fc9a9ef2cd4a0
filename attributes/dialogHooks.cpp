/*
 * Keeps one shared set of replaceable dialog functions and falls back to Qt's file dialog when a
 * hook is empty.
 */
#include "attributes/dialogHooks.h"

#include <QFileDialog>

namespace dialoghooks {

Hooks &hooks() {
  // Created on the first call, so it exists whenever a hook is set or read.
  static Hooks instance;
  return instance;
}

QString askOpenFileName(QWidget *parent, const QString &caption, const QString &dir,
                        const QString &filter) {
  if (auto &hook = hooks().askOpenFileName)
    return hook(parent, caption, dir, filter);
  return QFileDialog::getOpenFileName(parent, caption, dir, filter);
}

} // namespace dialoghooks
