// Document windows of the main window: new and opened figures, and closing.

#include "app/QTMainFrm.h"

#include "app/QTChildFrm.h"
#include "app/ShapesToolbar.h"
#include "fig/f_read.h"
#include "library/LibraryDlg.h"
#include "model/FigContext.h"
#include "model/globals.h"
#include "model/logging.h"
#include "modes/mode.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QMdiArea>
#include <QMdiSubWindow>

// Taken before main changes the current folder to "last directory".
QString launchDirectory() {
  static const QString dir = QDir::currentPath();
  return dir;
}

namespace {
const bool launchDirectoryTaken = (launchDirectory(), true);
} // namespace

QTChildFrm *QTMainFrm::createMdiChild() {
  auto *child = new QTChildFrm(this);
  QMdiSubWindow *sub = documentArea->addSubWindow(child);
  turnKeysOff(sub);
  connect(child, &QTChildFrm::compoundButtonsStateChanged, this,
          &QTMainFrm::setCompoundButtonsState);
  connect(toolPalette, &ShapesToolbar::compoundButtonsStateChanged, this,
          &QTMainFrm::setCompoundButtonsState, Qt::UniqueConnection);
  connect(child, &QTChildFrm::convertLineSplineButtonStateChanged, this,
          &QTMainFrm::setConvertLineSplineButtonState);
  connect(toolPalette, &ShapesToolbar::convertLineSplineButtonStateChanged, this,
          &QTMainFrm::setConvertLineSplineButtonState, Qt::UniqueConnection);
  connect(child, &QTChildFrm::alignButtonsStateChanged, this, &QTMainFrm::setAlignButtonsState);
  connect(toolPalette, &ShapesToolbar::alignButtonsStateChanged, this,
          &QTMainFrm::setAlignButtonsState, Qt::UniqueConnection);
  connect(child, &QTChildFrm::addClipToLibraryButtonStateChanged, libraryDlg,
          &LibraryDlg::setAddClipToLibraryButtonState);
  return child;
}

QTChildFrm *QTMainFrm::newFile() {
  QTChildFrm *child = createMdiChild();
  child->newFile();
  child->show();
  return child;
}

void QTMainFrm::openFile(const char *fileName) {
  (void)launchDirectoryTaken;
  QString name = QString::fromUtf8(fileName);
  if (QFileInfo(name).isRelative())
    name = QDir(launchDirectory()).absoluteFilePath(name);
  openInNewWindow(name);
}

void QTMainFrm::openInNewWindow(const QString &fileName) {
  QTChildFrm *child = createMdiChild();
  if (child->loadFile(fileName)) {
    child->show();
    child->redisplayCanvas();
    return;
  }
  child->close();
  // A sub-window taken out of the area has no parent left to free it.
  if (QWidget *sub = findSubWindow(child)) {
    documentArea->removeSubWindow(sub);
    delete sub;
  } else {
    delete child;
  }
}

QMdiSubWindow *QTMainFrm::findMdiChild(const QString &fileName) const {
  const QString canonical = QFileInfo(fileName).canonicalFilePath();
  for (QMdiSubWindow *sub : documentArea->subWindowList(QMdiArea::CreationOrder)) {
    auto *child = qobject_cast<QTChildFrm *>(sub->widget());
    if (child && !canonical.isEmpty() && child->currentFile == canonical)
      return sub;
  }
  return nullptr;
}

void QTMainFrm::open() {
  ctrl_down = false;
  const QString fileName =
      QFileDialog::getOpenFileName(this, tr("Open"), lastOpenDir, tr("FIG files (*.fig *.FIG)"));
  if (fileName.isEmpty())
    return;
  const QString native = QDir::toNativeSeparators(fileName);
  if (native.contains(QLatin1Char('/')))
    lastOpenDir = native.left(native.lastIndexOf(QLatin1Char('/')));
  if (QMdiSubWindow *existing = findMdiChild(fileName)) {
    documentArea->setActiveSubWindow(existing);
    return;
  }
  openInNewWindow(fileName);
}

void QTMainFrm::save() {
  if (QTChildFrm *child = activeMdiChild())
    child->save();
}

void QTMainFrm::saveAs() {
  if (QTChildFrm *child = activeMdiChild())
    child->saveAs();
}

void QTMainFrm::setCurrentFile(const QString &fileName) {
  if (QTChildFrm *child = activeMdiChild())
    child->setCurrentFile(fileName);
}

QString QTMainFrm::currentFile() const {
  QTChildFrm *child = activeMdiChild();
  return child ? child->currentFile : QString();
}

void QTMainFrm::closeEvent(QCloseEvent *event) {
  documentArea->closeAllSubWindows();
  if (!documentArea->subWindowList().isEmpty()) {
    event->ignore();
    return;
  }
  writeSettings();
  event->accept();
}
