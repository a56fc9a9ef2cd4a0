// The main window's actions and menus: the form's actions, the Window menu
// rebuilt on every opening, the Script menu built from the scripts folder,
// and the Help menu.

#include "app/QTMainFrm.h"

#include "app/QTChildFrm.h"
#include "app/UpdateChecker.h"
#include "app/globals.h"
#include "attributes/AttrsToolbarHandler.h"
#include "preferences/AboutDlg.h"
#include "scripting/scripting.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QPointer>
#include <QSignalMapper>
#include <QStyle>

// Builds the window's actions and menus and keeps them in step with the open documents and the
// scripts folder. createActions must run before createMenus, which places the actions it made.
// Those actions have the window as parent, so clearing a menu only takes them out, while entries
// that a menu creates from a text are its own and are deleted with the clearing. A script entry
// carries its file path as the action's data, and runScript finds the entry through sender().
void QTMainFrm::createActions() {
  connect(ui.actionNew, &QAction::triggered, this, &QTMainFrm::newFile);
  connect(ui.actionOpen, &QAction::triggered, this, &QTMainFrm::open);
  connect(ui.actionSave, &QAction::triggered, this, &QTMainFrm::save);
  connect(ui.actionSaveAs, &QAction::triggered, this, &QTMainFrm::saveAs);
  // A lambda, because triggered carries a checked flag that a direct connection would pass on as
  // the "again" argument.
  connect(ui.actionExport, &QAction::triggered, this, [this] { exportFigure(false); });
  connect(ui.actionExportAgain, &QAction::triggered, this, [this] { exportFigure(true); });
  connect(ui.actionFileClose, &QAction::triggered, this, &QTMainFrm::closeActiveChild);
  connect(ui.actionExit, &QAction::triggered, this, &QTMainFrm::closeAllChilds);
  connect(ui.actionProperties, &QAction::triggered, this, &QTMainFrm::openFigureProperties);
  connect(ui.actionUndo, &QAction::triggered, this, &QTMainFrm::undo);
  connect(ui.actionRedo, &QAction::triggered, this, &QTMainFrm::redo);
  connect(ui.actionCut, &QAction::triggered, this, &QTMainFrm::cut);
  connect(ui.actionCopy, &QAction::triggered, this, &QTMainFrm::copy);
  connect(ui.actionPaste, &QAction::triggered, this, &QTMainFrm::paste);
  connect(ui.actionSelectAll, &QAction::triggered, this, &QTMainFrm::selectAll);
  connect(ui.actionCreateSmartLinks, &QAction::triggered, this, &QTMainFrm::createSmartLinks);
  connect(ui.actionCreateCompound, &QAction::triggered, this, &QTMainFrm::onCreateCompound);
  connect(ui.actionBreakCompound, &QAction::triggered, this, &QTMainFrm::onBreakCompound);
  connect(ui.actionOpenCompound, &QAction::triggered, this, &QTMainFrm::onOpenCompound);
  connect(ui.actionCloseCompound, &QAction::triggered, this, &QTMainFrm::onCloseCompound);
  connect(ui.actionConvertLineSpline, &QAction::triggered, this, &QTMainFrm::onConvertLineSpline);
  connect(ui.actionAlignLeft, &QAction::triggered, this, &QTMainFrm::alignLeft);
  connect(ui.actionAlignTop, &QAction::triggered, this, &QTMainFrm::alignTop);
  connect(ui.actionAlignRight, &QAction::triggered, this, &QTMainFrm::alignRight);
  connect(ui.actionAlignBottom, &QAction::triggered, this, &QTMainFrm::alignBottom);
  connect(ui.actionAlignCenterH, &QAction::triggered, this, &QTMainFrm::alignCenterH);
  connect(ui.actionAlignCenterV, &QAction::triggered, this, &QTMainFrm::alignCenterV);
  connect(ui.actionAlignCenterHV, &QAction::triggered, this, &QTMainFrm::alignCenterHV);
  connect(ui.actionZoomIn, &QAction::triggered, this, &QTMainFrm::zoomIn);
  connect(ui.actionZoomOut, &QAction::triggered, this, &QTMainFrm::zoomOut);
  connect(ui.actionZoomToSelection, &QAction::triggered, this, &QTMainFrm::zoomToSelection);
  connect(ui.actionZoomToSelectionRevert, &QAction::triggered, this,
          &QTMainFrm::zoomToSelectionRevert);
  connect(ui.actionOpenPalette, &QAction::triggered, attrsHandler,
          &AttrsToolbarHandler::openColorDlgClicked);
  connect(ui.actionOpenPageSetup, &QAction::triggered, this, &QTMainFrm::onOpenMetricsDlg);
  connect(ui.actionOpenLibrary, &QAction::triggered, this, &QTMainFrm::onOpenLibraryDlg);
  connect(ui.actionOpenConsoleView, &QAction::triggered, this, &QTMainFrm::onOpenConsoleView);
  connect(ui.actionPreferences, &QAction::triggered, this, &QTMainFrm::onOpenPreferencesDlg);

  tileAction = new QAction(tr("&Tile"), this);
  tileAction->setStatusTip(tr("Tile the windows"));
  connect(tileAction, &QAction::triggered, documentArea, &QMdiArea::tileSubWindows);

  cascadeAction = new QAction(tr("&Cascade"), this);
  cascadeAction->setStatusTip(tr("Cascade the windows"));
  connect(cascadeAction, &QAction::triggered, documentArea, &QMdiArea::cascadeSubWindows);

  nextAction = new QAction(tr("Ne&xt"), this);
  nextAction->setShortcuts(QKeySequence::NextChild);
  nextAction->setStatusTip(tr("Move the focus to the next window"));
  connect(nextAction, &QAction::triggered, documentArea, &QMdiArea::activateNextSubWindow);

  previousAction = new QAction(tr("Pre&vious"), this);
  previousAction->setShortcuts(QKeySequence::PreviousChild);
  previousAction->setStatusTip(tr("Move the focus to the previous window"));
  connect(previousAction, &QAction::triggered, documentArea, &QMdiArea::activatePreviousSubWindow);

  // This one action goes into both the File and the Window menu, so showing or hiding it acts on
  // both.
  windowSeparator = new QAction(this);
  windowSeparator->setSeparator(true);

  aboutAction = new QAction(tr("&About"), this);
  aboutAction->setStatusTip(tr("Show the application's About box"));
  connect(aboutAction, &QAction::triggered, this, &QTMainFrm::about);

  aboutQtAction = new QAction(tr("About &Qt"), this);
  aboutQtAction->setStatusTip(tr("Show the Qt library's About box"));
  connect(aboutQtAction, &QAction::triggered, qApp, &QApplication::aboutQt);

  checkUpdatesAction = new QAction(tr("Check for updates..."), this);
  checkUpdatesAction->setStatusTip(tr("Check for updates"));
  // The checker is looked up when the entry is chosen, so it may still be null when the actions
  // are made.
  connect(checkUpdatesAction, &QAction::triggered, this, [this]() {
    if (updateChecker)
      updateChecker->checkForUpdate();
  });

  // The loop variable is a reference to the array element; a plain copy would leave the array
  // unfilled. The entries stay hidden until updateRecentFileActions gives them a file.
  for (QAction *&action : recentFileActions) {
    action = new QAction(this);
    action->setVisible(false);
    connect(action, &QAction::triggered, this, &QTMainFrm::openRecentFile);
  }
}

// Entries appear in the order they are added, which puts Exit below the recent files.
void QTMainFrm::createMenus() {
  for (QAction *action : recentFileActions)
    ui.menuFile->addAction(action);
  ui.menuFile->addSeparator();
  ui.menuFile->addAction(windowSeparator);
  ui.menuFile->addAction(ui.actionExit);

  windowMenu = menuBar()->addMenu(tr("&Window"));
  // Filled now as well as on each opening, so that the menu is not empty before it is first
  // opened.
  updateWindowMenu();
  connect(windowMenu, &QMenu::aboutToShow, this, &QTMainFrm::updateWindowMenu);

  menuBar()->addSeparator();
  helpMenu = menuBar()->addMenu(tr("&Help"));
  helpMenu->addAction(aboutAction);
  helpMenu->addAction(aboutQtAction);
  helpMenu->addAction(checkUpdatesAction);

  updateRecentFileActions();
  refreshScriptActions();
}

// Needs the actions from createActions; the four window commands are usable only with an active
// document.
void QTMainFrm::updateMenus() {
  const bool hasChild = activeMdiChild() != nullptr;
  tileAction->setEnabled(hasChild);
  cascadeAction->setEnabled(hasChild);
  nextAction->setEnabled(hasChild);
  previousAction->setEnabled(hasChild);
  windowSeparator->setVisible(hasChild);
  // The commands show what they can do in the document now active.
  followActiveDocument();
}

void QTMainFrm::updateWindowMenu() {
  // Deletes the window entries of the last opening, and the mapper drops the mapping of a deleted
  // action, so none pile up. Tile, Cascade and the others survive and are added again.
  windowMenu->clear();
  windowMenu->addAction(tileAction);
  windowMenu->addAction(cascadeAction);
  windowMenu->addSeparator();
  windowMenu->addAction(nextAction);
  windowMenu->addAction(previousAction);
  windowMenu->addAction(windowSeparator);

  // Creation order keeps each window's number the same when another one becomes active.
  const QList<QMdiSubWindow *> windows = documentArea->subWindowList(QMdiArea::CreationOrder);
  windowSeparator->setVisible(!windows.isEmpty());
  QTChildFrm *active = activeMdiChild();
  for (int i = 0; i < windows.size(); ++i) {
    auto *child = qobject_cast<QTChildFrm *>(windows.at(i)->widget());
    const QString name = child ? child->userFriendlyCurrentFile() : QString();
    // The first nine windows get their digit as access key: i = 0 gives "&1 name". From i = 9 the
    // text is "10 name" with no key, since a key is a single character and would repeat the 1.
    const QString text =
        i < 9 ? tr("&%1 %2").arg(i + 1).arg(name) : tr("%1 %2").arg(i + 1).arg(name);
    QAction *action = windowMenu->addAction(text);
    action->setCheckable(true);
    // Without the first test, a window that is not a document would be ticked when no document is
    // active, as both pointers would be null.
    action->setChecked(child && child == active);
    // The overload of map() without arguments finds the action through sender() and emits the
    // sub-window mapped to it.
    connect(action, &QAction::triggered, windowActivator, qOverload<>(&QSignalMapper::map));
    windowActivator->setMapping(action, windows.at(i));
  }
}

void QTMainFrm::setActiveSubWindow(QObject *window) {
  if (auto *sub = qobject_cast<QMdiSubWindow *>(window))
    documentArea->setActiveSubWindow(sub);
}

void QTMainFrm::closeActiveChild() {
  documentArea->closeActiveSubWindow();
}

void QTMainFrm::closeAllChilds() {
  // Closes the top-level windows, this one included, until one refuses, so closeEvent can still
  // stop the exit.
  QApplication::closeAllWindows();
}

void QTMainFrm::refreshScriptActions() {
  // This may run from the Refresh entry's own signal. That action belongs to the window, so the
  // clearing does not delete it while it is still emitting.
  ui.menuScript->clear();
  loadScriptActions(appHomeDir + QStringLiteral("/Scripts"), ui.menuScript);
}

void QTMainFrm::loadScriptActions(const QString &rootdir, QMenu *menu) {
  QStringList visited;
  loadScriptActions(rootdir, menu, visited);
}

// visited holds the folders on the way down to this one, not all those seen. If a folder "a" in
// Scripts holds a link back to Scripts, the list is Scripts, a, and the link is skipped; two
// sibling links to one outside folder are both listed.
void QTMainFrm::loadScriptActions(const QString &rootdir, QMenu *menu, QStringList &visited) {
  // True for the top call only, so submenus get no Refresh entry. It is added before the folder is
  // checked, so a missing folder still leaves a way to scan again.
  if (menu == ui.menuScript) {
    auto *refresh = new QAction(QIcon(QStringLiteral(":/diverse/images/diverse/refresh.png")),
                                tr("Refresh menu"), this);
    connect(refresh, &QAction::triggered, this, &QTMainFrm::refreshScriptActions);
    menu->addAction(refresh);
    scriptActions.append(refresh);
  }
  QDir dir(rootdir);
  // Empty when the folder does not exist.
  const QString canonical = dir.canonicalPath();
  // A symbolic link that leads back to a folder on the way down would make
  // the scan endless.
  if (canonical.isEmpty() || visited.contains(canonical))
    return;
  visited.append(canonical);

  const QFileInfoList entries =
      dir.entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot, QDir::Name | QDir::DirsFirst);
  for (const QFileInfo &entry : entries) {
    if (entry.fileName() == QLatin1String(".") || entry.fileName() == QLatin1String(".."))
      continue;
    if (entry.isDir()) {
      // Tested before the submenu is made; the same test inside the call below would leave an
      // empty submenu behind.
      if (visited.contains(entry.canonicalFilePath()))
        continue;
      QMenu *sub = menu->addMenu(style()->standardIcon(QStyle::SP_DirIcon), entry.fileName());
      loadScriptActions(entry.absoluteFilePath(), sub, visited);
    } else if (entry.suffix().toLower() == QLatin1String("js")) {
      // The suffix is compared in lower case, so "Draw.JS" is listed too.
      auto *action = new QAction(QIcon(QStringLiteral(":/diverse/images/diverse/play.png")),
                                 entry.fileName(), this);
      action->setData(entry.canonicalFilePath());
      connect(action, &QAction::triggered, this, &QTMainFrm::runScript);
      menu->addAction(action);
      scriptActions.append(action);
    }
  }
  // Balances the append above; each early return comes before that append.
  visited.removeLast();
}

// Works only as the slot of an action, since sender() is null in a direct call. With no active
// document nothing is run.
void QTMainFrm::runScript() {
  auto *action = qobject_cast<QAction *>(sender());
  QTChildFrm *child = activeMdiChild();
  if (!action || !child)
    return;
  // The QPointer becomes null if the window is destroyed before the script ends, and the callback
  // then does nothing.
  executeScriptFile(child->figContext, action->data().toString(),
                    [window = QPointer<QTMainFrm>(this)] {
                      // A script may have added, removed or tagged objects.
                      if (window)
                        window->followActiveDocument();
                    });
}

void QTMainFrm::about() {
  AboutDlg dialog(this);
  dialog.setModal(true);
  // Returns only when the box is closed, so the dialog can live on the stack.
  dialog.exec();
}
