/*
 * Builds the main window around a document area and links its shared panels, dialogs and actions
 * to whichever document is active. The constructor creates the panels, installs the hooks and key
 * bindings, and only then opens a first document; the destructor takes the hooks away first and
 * closes the documents while the panels still exist. Most requests go through activeMdiChild or
 * documentWindows, which give null or an empty list once documentArea is null. When another
 * sub-window becomes active, subWindowActivated ends a gesture left running in the previous
 * document and loads the new one's settings into the shared dialogs.
 */
#include "app/QTMainFrm.h"

#include "app/CoordsToolbar.h"
#include "app/KeyCommand.h"
#include "app/QTChildFrm.h"
#include "app/ShapesToolbar.h"
#include "app/UpdateChecker.h"
#include "app/childFrameHooks.h"
#include "attributes/AttrsToolbarHandler.h"
#include "attributes/FontsDlg.h"
#include "attributes/LayersToolbar.h"
#include "attributes/TangnormAttrsToolbar.h"
#include "library/LibraryDlg.h"
#include "model/FigContext.h"
#include "model/hooks.h"
#include "model/settings.h"
#include "modes/e_clipboard.h"
#include "modes/modeHooks.h"
#include "preferences/FigColorDlg.h"
#include "preferences/MetricsDlg.h"
#include "preferences/PreferencesDlg.h"

#include <QAction>
#include <QComboBox>
#include <QFileInfo>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMessageBox>
#include <QSettings>
#include <QSignalMapper>
#include <QStackedWidget>
#include <QStatusBar>
#include <QToolTip>

#include <algorithm>

QTMainFrm *mainWnd = nullptr;

// Each name is the base name of a Qt resource file. Naming them explicitly keeps the linker from
// dropping them when they come from a static library. The macro declares a function, so it must
// stay outside any namespace.
static void initResourcesImpl() {
  Q_INIT_RESOURCE(align);
  Q_INIT_RESOURCE(arrows);
  Q_INIT_RESOURCE(compounds);
  Q_INIT_RESOURCE(constraints);
  Q_INIT_RESOURCE(diverse);
  Q_INIT_RESOURCE(file);
  Q_INIT_RESOURCE(folder);
  Q_INIT_RESOURCE(fonts);
  Q_INIT_RESOURCE(grid);
  Q_INIT_RESOURCE(lineStyles);
  Q_INIT_RESOURCE(manipulations);
  Q_INIT_RESOURCE(shapes);
  Q_INIT_RESOURCE(snap);
}

void initResources() {
  initResourcesImpl();
}

CFigContext *QTMainFrm::activeDocument() {
  QTChildFrm *child = activeMdiChild();
  return child ? child->figContext : nullptr;
}

void QTMainFrm::showColorDialog() {
  // The dialog is created partway through the constructor, so it is null for a call that comes
  // earlier.
  if (!colorDlg)
    return;
  colorDlg->show();
  colorDlg->raise();
}

QWidget *QTMainFrm::dialogParent() {
  return this;
}

// Finds the window by the identity of its document; null when no open window shows ctx.
QWidget *QTMainFrm::documentWidget(CFigContext *ctx) {
  for (QTChildFrm *child : documentWindows())
    if (child->figContext == ctx)
      return child;
  return nullptr;
}

QList<DocumentView *> QTMainFrm::documentViews() {
  // A list of QTChildFrm pointers does not convert to a list of the base type, so it is rebuilt
  // entry by entry. The windows stay owned by the document area.
  QList<DocumentView *> views;
  for (QTChildFrm *child : documentWindows())
    views.append(child);
  return views;
}

DocumentView *QTMainFrm::activeView() {
  return activeMdiChild();
}

void QTMainFrm::editComment(FigObject *obj) {
  if (!obj)
    return;
  objectCommentDlg.setObject(obj, activeDocument());
  objectCommentDlg.setModal(true);
  objectCommentDlg.show();
  // exec runs its own event loop, so the call returns only after the dialog has closed.
  objectCommentDlg.exec();
}

void QTMainFrm::refreshUserColorBoxes() {
  if (colorDlg)
    colorDlg->fillUserColorBoxes();
}

// The result can be null even while the window exists, namely when no document window is active,
// so callers have to check it.
CFigContext *getFigContext() {
  if (!mainWnd)
    return nullptr;
  QTChildFrm *child = mainWnd->activeMdiChild();
  return child ? child->figContext : nullptr;
}

namespace {
// The attribute pages' stack is never narrower than this.
constexpr int ATTR_STACK_MIN_WIDTH = 70;

// The tangent and normal commands measure in the active document's unit, so
// the length's label names that unit whichever document is active.
void showTangentUnit(QWidget *tangentPage, const QTChildFrm *child) {
  // Index 0 stands for metric, 1 for the other unit. The cast relies on the caller passing the
  // page at PAGE_TANGNORM; without a child the label stays as it is.
  if (child)
    static_cast<TangnormAttrsToolbar *>(tangentPage)->onUnit(child->figContext->metric ? 0 : 1);
}
} // namespace

// Qt fires neither of two enabled actions that claim the same shortcut, so the menu's own Close
// could block a window command on that key. The action is found by its key rather than its text,
// which may be translated.
void turnKeysOff(QMdiSubWindow *window) {
  if (!window || !window->systemMenu())
    return;
  const QKeySequence close(QKeySequence::Close);
  for (QAction *action : window->systemMenu()->actions()) {
    if (action->shortcut() == close) {
      action->setShortcut(QKeySequence());
      return;
    }
  }
}

QTMainFrm::QTMainFrm(QWidget *parent, Qt::WindowFlags flags) : QMainWindow(parent, flags) {
  // The resources must be registered before setupUi, which may load icons from them.
  initResources();
  if (objectName().isEmpty())
    setObjectName(QStringLiteral("MainFrmClass"));
  ui.setupUi(this);

  documentArea = new QMdiArea;
  documentArea->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  documentArea->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  setCentralWidget(documentArea);
  connect(documentArea, &QMdiArea::subWindowActivated, this, &QTMainFrm::updateMenus);

  windowActivator = new QSignalMapper(this);
  connect(windowActivator, &QSignalMapper::mappedObject, this, &QTMainFrm::setActiveSubWindow);

  // Created before the toolbars because the attribute pages connect their colour indicators to it.
  colorDlg = new FigColorDlg(this);
  createDialogs();
  createToolbars();
  createActions();
  createMenus();
  updateChecker = new UpdateChecker(this);
  installHooks();
  bindKeys();
  readSettings();

  QTChildFrm *first = newFile();
  if (QWidget *sub = findSubWindow(first))
    sub->showMaximized();
  attrsHandler->updateToolbars();
  // Set by hand for the first document, since subWindowActivated is connected only further down.
  showTangentUnit(attrPages[PAGE_TANGNORM], first);

  connect(attrsHandler, &AttrsToolbarHandler::colorsChanged, colorDlg, &FigColorDlg::onColors);
  commentTipTimer.setInterval(1000);
  connect(&commentTipTimer, &QTimer::timeout, this, &QTMainFrm::showCommentTip);
  connect(documentArea, &QMdiArea::subWindowActivated, this, &QTMainFrm::subWindowActivated);
  connect(metricsDlg, &MetricsDlg::unitChanged,
          static_cast<TangnormAttrsToolbar *>(attrPages[PAGE_TANGNORM]),
          &TangnormAttrsToolbar::onUnit);

  // These actions start disabled; later the document's signals switch them.
  setCompoundButtonsState(false, false, false, false);
  setConvertLineSplineButtonState(false);
  setAlignButtonsState(false);

  connect(ui.clearLogButton, &QPushButton::clicked, this, &QTMainFrm::onClearLog);
  connect(ui.executeScriptButton, &QPushButton::clicked, this, &QTMainFrm::onExecuteScript);
  connect(ui.clearScriptButton, &QPushButton::clicked, this, &QTMainFrm::onClearScript);
}

QTMainFrm::~QTMainFrm() {
  // The hooks go first, so that nothing reaches this window through them while its parts are being
  // deleted.
  removeHooks();
  deleteKeyCommandGroups();
  // Documents first: they call back into the panels while they close.
  for (QMdiSubWindow *sub : documentArea->subWindowList(QMdiArea::CreationOrder))
    delete sub;
  delete documentArea;
  // From here on activeMdiChild and documentWindows return null or nothing, so a panel that asks
  // for a document while being deleted does not touch the dead area.
  documentArea = nullptr;
  delete windowActivator;
  delete tileAction;
  delete cascadeAction;
  delete nextAction;
  delete previousAction;
  delete windowSeparator;
  delete aboutAction;
  delete aboutQtAction;
  delete checkUpdatesAction;
  delete toolPalette;
  delete coordsPanel;
  // The pages also sit in the attribute stack. Deleting a widget takes it out of its parent, so
  // the stack does not delete it a second time.
  for (QWidget *&page : attrPages) {
    delete page;
    page = nullptr;
  }
  delete attrsHandler;
  delete colorDlg;
  delete layersPanel;
  delete metricsDlg;
  delete preferencesDlg;
  delete libraryDlg;
  delete fontsDlg;
  delete updateChecker;
  qDeleteAll(scriptActions);
  for (QAction *&action : recentFileActions) {
    delete action;
    action = nullptr;
  }
  // Cleared so that getFigContext returns null after the window has gone.
  if (mainWnd == this)
    mainWnd = nullptr;
}

void QTMainFrm::createDialogs() {
  metricsDlg = new MetricsDlg(this);
  metricsDlg->setModal(false);
  preferencesDlg = new PreferencesDlg(this);
  preferencesDlg->setModal(false);
  libraryDlg = new LibraryDlg(this);
  libraryDlg->setModal(false);
  fontsDlg = new FontsDlg(this);
}

void QTMainFrm::createToolbars() {
  attrsHandler = new AttrsToolbarHandler(this);
  toolPalette = new ShapesToolbar(this);
  ui.shapesToolbar->addWidget(toolPalette);
  coordsPanel = new CoordsToolbar(this);
  ui.coordsToolbar->addWidget(coordsPanel);
  // The panel is as wide as its longest text: the bar takes its width.
  ui.coordsToolbar->setMaximumWidth(QWIDGETSIZE_MAX);

  createAttributePages();
  ui.attrsToolbar->setMinimumHeight(340);
  attrsStack = new QStackedWidget;
  // As narrow as the pages let it be, and as wide as the widest of them
  // needs for its texts (the update page's check boxes): a narrower stack
  // cuts them.
  int width = ATTR_STACK_MIN_WIDTH;
  for (QWidget *page : attrPages) {
    // Pages are added in array order, so an AttrPage value is both the array index and the stack
    // index. Each slot must be filled by now, as the next line uses the page.
    attrsStack->addWidget(page);
    // A page counts with its minimum hint, capped by its own maximum. Hints of 50 and 95 give a
    // stack of 95; a hint of 120 on a page limited to 100 gives 100.
    width = std::max(width, std::min(page->minimumSizeHint().width(), page->maximumWidth()));
  }
  attrsStack->setMaximumWidth(width);
  ui.attrsToolbar->addWidget(attrsStack);
  createMainToolbarControls();

  layersPanel = new LayersToolbar(this);
  ui.layersToolbar->addWidget(layersPanel);
  ui.consoleDock->hide();
}

QList<QTChildFrm *> QTMainFrm::documentWindows() const {
  QList<QTChildFrm *> result;
  if (!documentArea)
    return result;
  for (QMdiSubWindow *sub : documentArea->subWindowList(QMdiArea::CreationOrder))
    if (auto *child = qobject_cast<QTChildFrm *>(sub->widget()))
      result.append(child);
  return result;
}

QTChildFrm *QTMainFrm::activeMdiChild() const {
  if (!documentArea)
    return nullptr;
  QMdiSubWindow *active = documentArea->activeSubWindow();
  return active ? qobject_cast<QTChildFrm *>(active->widget()) : nullptr;
}

QWidget *QTMainFrm::findSubWindow(QTChildFrm *child) {
  const QList<QMdiSubWindow *> subs = documentArea->subWindowList(QMdiArea::CreationOrder);
  // A side effect of each search: the separator in the window menu shows only while there are
  // sub-windows, whether or not child is found.
  if (windowSeparator)
    windowSeparator->setVisible(!subs.isEmpty());
  for (QMdiSubWindow *sub : subs)
    if (sub->widget() == child)
      return sub;
  return nullptr;
}

void QTMainFrm::deselectAll() {
  if (QTChildFrm *child = activeMdiChild())
    if (childframe::hooks().deselectAll)
      childframe::hooks().deselectAll(child);
}

void QTMainFrm::redisplayCanvas() {
  if (QTChildFrm *child = activeMdiChild())
    child->redisplayCanvas();
}

QString QTMainFrm::strippedName(const QString &fullFileName) {
  // Works on the text alone, so the file need not exist: "dir/a.fig" gives "a.fig".
  return QFileInfo(fullFileName).fileName();
}

QPlainTextEdit *QTMainFrm::getLogWidget() const {
  return ui.consoleLog;
}

void QTMainFrm::fireCommentChanged(bool hasComment) {
  emit commentChanged(hasComment);
}

void QTMainFrm::setCompoundButtonsState(bool btCreate, bool btBreak, bool btOpen, bool btClose) {
  ui.actionCreateCompound->setEnabled(btCreate);
  ui.actionBreakCompound->setEnabled(btBreak);
  ui.actionOpenCompound->setEnabled(btOpen);
  ui.actionCloseCompound->setEnabled(btClose);
}

void QTMainFrm::setConvertLineSplineButtonState(bool enabled) {
  ui.actionConvertLineSpline->setEnabled(enabled);
}

void QTMainFrm::setAlignButtonsState(bool enabled) {
  for (QAction *action :
       {ui.actionAlignLeft, ui.actionAlignTop, ui.actionAlignRight, ui.actionAlignBottom,
        ui.actionAlignCenterH, ui.actionAlignCenterV, ui.actionAlignCenterHV})
    action->setEnabled(enabled);
}

void QTMainFrm::subWindowActivated(QMdiSubWindow *window) {
  // Qt passes null when no sub-window is active any more. A running gesture is then left alone,
  // and continues if the same document comes back.
  if (!window)
    return;
  auto *child = qobject_cast<QTChildFrm *>(window->widget());
  // A gesture belongs to the document it started in: it ends there when
  // another document becomes active.
  if (gestureDocument && gestureDocument != child)
    gestureDocument->endGesture();
  gestureDocument = child;
  if (child) {
    colorDlg->updateAll(child->figContext);
    metricsDlg->showGridSettings(child->figContext);
    metricsDlg->showPageSettings(child->figContext);
    showTangentUnit(attrPages[PAGE_TANGNORM], child);
  }
}

void QTMainFrm::showCommentTip() {
  // The timer is left running on this path, so a tip held back by another visible one is tried
  // again a second later. It stops once the tip has been shown.
  if (QToolTip::isVisible() || tipText.isEmpty())
    return;
  commentTipTimer.stop();
  QToolTip::showText(tipPos, tipText, this);
}

void QTMainFrm::readSettings() {
  QSettings store(QStringLiteral("Trazel"), QStringLiteral("Trazel"));
  // A maximized start skips the stored position and size.
  if (store.value(QStringLiteral("window maximized"), false).toBool()) {
    showMaximized();
    return;
  }
  move(store.value(QStringLiteral("window position"), QPoint(100, 50)).toPoint());
  resize(store.value(QStringLiteral("window size"), QSize(650, 700)).toSize());
}

void QTMainFrm::writeSettings() {
  QSettings store(QStringLiteral("Trazel"), QStringLiteral("Trazel"));
  const bool maximized = windowState().testFlag(Qt::WindowMaximized);
  // While maximized, the stored geometry is left alone, so the last normal position and size
  // survive. pos() includes the window frame and size() does not, matching move and resize in
  // readSettings.
  if (!maximized) {
    store.setValue(QStringLiteral("window position"), pos());
    store.setValue(QStringLiteral("window size"), size());
  }
  store.setValue(QStringLiteral("window maximized"), maximized);
  writeCustomKeyBindings(&store);
}
