// What scripts ask of the main window: its attribute hub and fonts panel to
// connect to, and saving a document under a name.
#include "app/QTChildFrm.h"
#include "app/QTMainFrm.h"
#include "attributes/AttrsToolbarHandler.h"
#include "attributes/FontsDlg.h"

#include <QDir>

QObject *QTMainFrm::attributeHub() {
  return attrsHandler;
}

QObject *QTMainFrm::fontsPanel() {
  return fontsDlg;
}

bool QTMainFrm::saveDocumentAs(CFigContext *ctx, const QString &path) {
  auto *child = qobject_cast<QTChildFrm *>(documentWidget(ctx));
  if (!child || path.isEmpty())
    return false;
  // Saving makes the file's folder the current one; a script running from
  // its own folder goes on resolving its names there.
  const QString folder = QDir::currentPath();
  child->cancelGesture();
  const bool ok = child->saveFile(path);
  QDir::setCurrent(folder);
  if (ok)
    updateRecentFiles(child->currentFile);
  return ok;
}

QString QTMainFrm::documentFile(CFigContext *ctx) {
  auto *child = qobject_cast<QTChildFrm *>(documentWidget(ctx));
  return child && !child->untitled ? child->currentFile : QString();
}
