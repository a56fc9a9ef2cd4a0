// Document windows of the main window: new, opened and saved figures, the
// recent-file list, and closing.

#include "app/QTMainFrm.h"

#include "app/QTChildFrm.h"
#include "app/ShapesToolbar.h"
#include "app/documentSave.h"
#include "app/figureReadProgress.h"
#include "app/fileDialogs.h"
#include "app/pacedMeasuring.h"
#include "export/exportRun.h"
#include "fig/f_read.h"
#include "library/LibraryDlg.h"
#include "model/FigContext.h"
#include "model/globals.h"
#include "model/logging.h"
#include "model/u_msg.h"
#include "modes/mode.h"

#include <QAction>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QSettings>
#include <QTimer>
#include <algorithm>

// Taken before main changes the current folder to "last directory".
QString launchDirectory() {
  static const QString dir = QDir::currentPath();
  return dir;
}

namespace {
// Entries of the recent-file list, one File menu entry each.
constexpr int MAX_RECENT_FILES = 6;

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

void QTMainFrm::showActiveDocumentModified() {
  QMdiSubWindow *sub = documentArea ? documentArea->activeSubWindow() : nullptr;
  const auto *child = sub && sub->isMaximized() && sub->isVisible()
                          ? qobject_cast<QTChildFrm *>(sub->widget())
                          : nullptr;
  setWindowModified(child && child->isWindowModified());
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

bool QTMainFrm::openInNewWindow(const QString &fileName) {
  // The reader's state is one per program.
  if (FigureReadProgress::running()) {
    put_msg("Still reading a figure: open \"%s\" once it is read", fileName.toUtf8().constData());
    return false;
  }
  QTChildFrm *child = createMdiChild();
  FigureReadProgress progress(this, fileName);
  bool cancelled = false;
  const bool read = child->loadFile(fileName, progress.progress(), &cancelled);
  progress.finish();
  if (read) {
    updateRecentFiles(fileName);
    child->show();
    // Showing the window sizes it, and its resize has painted the figure
    // already unless the size stayed as it was: painting it once more would
    // double the time a large figure takes to open.
    if (child->holdsWholeRedraw() || child->wholeRedrawUnderWay())
      child->viewport()->update();
    else
      child->redisplayCanvas();
    return true;
  }
  child->close();
  // A sub-window taken out of the area has no parent left to free it.
  if (QWidget *sub = findSubWindow(child)) {
    documentArea->removeSubWindow(sub);
    delete sub;
  } else {
    delete child;
  }
  if (cancelled)
    progress.restoreStatus();
  return false;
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
      askOpenFileName(this, tr("Open"), lastOpenDir, tr("FIG files (*.fig *.FIG)"));
  if (fileName.isEmpty())
    return;
  const QString native = QDir::toNativeSeparators(fileName);
  if (native.contains(QLatin1Char('/')))
    lastOpenDir = native.left(native.lastIndexOf(QLatin1Char('/')));
  openOrActivate(fileName);
}

void QTMainFrm::openRecentFile() {
  auto *action = qobject_cast<QAction *>(sender());
  if (!action)
    return;
  openOrActivate(action->data().toString());
}

void QTMainFrm::openOrActivate(const QString &fileName) {
  if (QMdiSubWindow *existing = findMdiChild(fileName)) {
    documentArea->setActiveSubWindow(existing);
    return;
  }
  openInNewWindow(fileName);
}

void QTMainFrm::save() {
  ctrl_down = false;
  QTChildFrm *child = activeMdiChild();
  if (child && child->save())
    updateRecentFiles(child->currentFile);
}

void QTMainFrm::saveAs() {
  QTChildFrm *child = activeMdiChild();
  if (child && child->saveAs()) {
    put_timed_msg(tr("File saved"));
    updateRecentFiles(child->currentFile);
  }
}

void QTMainFrm::exportFigure(bool again) {
  ctrl_down = false;
  QTChildFrm *child = activeMdiChild();
  if (!child)
    return;
  // What is exported is the drawing, never a half-traced object.
  child->cancelGesture();
  child->exportFigure(again);
  if (closeAfterExport) {
    closeAfterExport = false;
    QTimer::singleShot(0, this, &QWidget::close);
  }
}

void QTMainFrm::updateRecentFiles(const QString &fileName) {
  QSettings store(QStringLiteral("Trazel"), QStringLiteral("Trazel"));
  QStringList files = store.value(QStringLiteral("recentFileList")).toStringList();
  files.removeAll(fileName);
  files.prepend(fileName);
  while (files.size() > MAX_RECENT_FILES)
    files.removeLast();
  store.setValue(QStringLiteral("recentFileList"), files);
  updateRecentFileActions();
}

void QTMainFrm::updateRecentFileActions() {
  const QStringList files = QSettings(QStringLiteral("Trazel"), QStringLiteral("Trazel"))
                                .value(QStringLiteral("recentFileList"))
                                .toStringList();
  const int shown = std::min(static_cast<int>(files.size()), MAX_RECENT_FILES);
  for (int i = 0; i < MAX_RECENT_FILES; ++i) {
    QAction *action = recentFileActions[i];
    if (!action)
      continue;
    if (i < shown) {
      action->setText(tr("&%1 %2").arg(i + 1).arg(strippedName(files.at(i))));
      action->setData(files.at(i));
      action->setVisible(true);
    } else {
      action->setVisible(false);
    }
  }
  if (windowSeparator)
    windowSeparator->setVisible(shown > 0);
}

QList<QTChildFrm *> QTMainFrm::getChilds(QMdiArea::WindowOrder order) const {
  QList<QTChildFrm *> children;
  if (!documentArea)
    return children;
  for (QMdiSubWindow *sub : documentArea->subWindowList(order))
    children.append(qobject_cast<QTChildFrm *>(sub->widget()));
  return children;
}

void applyFuncion(const QList<QTChildFrm *> &children, void (*fn)(QTChildFrm *)) {
  for (QTChildFrm *child : children)
    fn(child);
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
  if (DocumentSave::running()) {
    // The file being written is finished first; then the program closes as
    // asked.
    event->ignore();
    DocumentSave::closeWhenDone(this);
    return;
  }
  if (pacedmeasuring::running()) {
    // The edit measuring its objects stops; then the program closes as
    // asked.
    event->ignore();
    pacedmeasuring::stopAndClose(this);
    return;
  }
  for (QTChildFrm *child : documentWindows()) {
    if (!child->exportUnderWay())
      continue;
    // The export ends as its Cancel ends it; once it has returned the
    // program closes as asked, questions and all.
    ExportRun::cancelRunningProgram();
    closeAfterExport = true;
    event->ignore();
    return;
  }
  if (FigureReadProgress::running()) {
    // The document being read goes first; then the program closes as asked.
    FigureReadProgress::stopRunning();
    event->ignore();
    QTimer::singleShot(0, this, &QWidget::close);
    return;
  }
  // Every modified document is asked about before any closes: Cancel on any
  // question ends the quit with every document open and nothing discarded.
  bool agreed = true;
  for (QTChildFrm *child : documentWindows()) {
    if (!child->maybeSave()) {
      agreed = false;
      break;
    }
    child->closeAgreed = true;
  }
  if (agreed)
    documentArea->closeAllSubWindows();
  if (!agreed || !documentArea->subWindowList().isEmpty()) {
    for (QTChildFrm *child : documentWindows())
      child->closeAgreed = false;
    event->ignore();
    return;
  }
  writeSettings();
  event->accept();
}
