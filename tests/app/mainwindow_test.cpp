// Start-up state of the main window, its menus, actions and toolbars.

#include "MainWindowFixture.h"

#include "app/ShapesToolbar.h"
#include "app/childFrameHooks.h"
#include "model/FigContext.h"
#include "model/hooks.h"
#include "model/settings.h"
#include "model/u_msg.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDockWidget>
#include <QFileInfo>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QSettings>
#include <QStackedWidget>
#include <QStatusBar>
#include <QToolBar>

namespace TRAZEL_UNITY_ID {

namespace {
// Texts of a menu's or toolbar's entries; "-" for a separator, "[w]" for a
// widget.
QStringList entryTexts(const QList<QAction *> &actions) {
  QStringList texts;
  // Separators are told by their flag, since an empty text would not set them apart from a
  // recent-file entry that has no file yet. Mnemonic ampersands stay in the texts.
  for (QAction *a : actions)
    texts << (a->isSeparator() ? QStringLiteral("-") : a->text());
  return texts;
}
} // namespace

TEST_F(MainWindowTest, StartsWithOneDocumentAndTheSelectTool) {
  // The maximised document adds its name to the title; the window's own
  // title shows again when the document is not maximised.
  EXPECT_TRUE(window->windowTitle().startsWith(QStringLiteral("Trazel")));
  EXPECT_EQ(window->objectName(), QStringLiteral("MainFrmClass"));
  ASSERT_EQ(window->documentWindows().size(), 1);
  QTChildFrm *child = active();
  ASSERT_NE(child, nullptr);
  // The number in the name runs on from window to window within one process, so the exact name is
  // checked just for the first window made; for later ones the beginning of the name has to do.
  if (windowsMade == 1) {
    EXPECT_EQ(child->currentFile, QStringLiteral("document1.fig"));
  }
  EXPECT_TRUE(child->currentFile.startsWith(QStringLiteral("document")));
  // The "[*]" is Qt's placeholder for the modified mark. windowTitle() gives it back as set,
  // whether or not a star is shown in its place.
  EXPECT_EQ(child->windowTitle(), child->currentFile + QStringLiteral("[*]"));
  EXPECT_TRUE(child->untitled);
  EXPECT_TRUE(window->findSubWindow(child)->isMaximized());
  window->findSubWindow(child)->showNormal();
  EXPECT_EQ(window->windowTitle(), QStringLiteral("Trazel"));
  // The free function finds the context through mainWnd and its active document, so both have to
  // be there.
  EXPECT_EQ(getFigContext(), child->figContext);

  EXPECT_EQ(cur_command, 67);
  EXPECT_EQ(window->toolPalette->checkedButton(), window->toolPalette->ui.toolButtonSelect);
  EXPECT_TRUE(window->toolPalette->ui.toolButtonSelect->isChecked());
  EXPECT_EQ(window->currentAttrPage(), PAGE_EMPTY);
  EXPECT_EQ(message_line,
            QStringLiteral("Select objects object with bounding box or via SHIFT SELECT"));
  // The message is kept in message_line and shown in the status bar; the two must agree.
  EXPECT_EQ(window->statusBar()->currentMessage(), message_line);

  // An empty store: the window's default place and size.
  EXPECT_EQ(window->pos(), QPoint(100, 50));
  EXPECT_EQ(window->size(), QSize(650, 700));
  EXPECT_FALSE(window->ui.consoleDock->isVisible());
  EXPECT_EQ(window->attrsStack->count(), ATTR_PAGE_COUNT);
}

// Covers both ways to have no context: first no main window at all, then a window whose documents
// are all closed.
TEST_F(MainWindowTest, GetFigContextIsNullWithoutWindowOrDocument) {
  QTMainFrm *saved = mainWnd;
  mainWnd = nullptr;
  // An EXPECT and not an ASSERT: a failed ASSERT would leave the test here, with mainWnd still
  // null for whatever runs after it.
  EXPECT_EQ(getFigContext(), nullptr);
  mainWnd = saved;
  window->documentArea->closeAllSubWindows();
  // Lets the events posted by the closing run before the window is asked for its active document.
  QApplication::processEvents();
  EXPECT_EQ(window->activeMdiChild(), nullptr);
  EXPECT_EQ(getFigContext(), nullptr);
  EXPECT_TRUE(window->currentFile().isEmpty());
  window->redisplayCanvas(); // nothing to do, nothing breaks
  window->deselectAll();
  // With no document to take the name, the call has to return without touching one.
  window->setCurrentFile(QStringLiteral("x.fig"));
  EXPECT_FALSE(window->tileAction->isEnabled());
  EXPECT_FALSE(window->previousAction->isEnabled());
}

TEST_F(MainWindowTest, ConsoleViewOpensFromTheViewMenu) {
  // The dock is hidden at start, so it is the trigger that shows it. isVisible() is true only
  // while the main window itself is shown as well.
  window->ui.actionOpenConsoleView->trigger();
  EXPECT_TRUE(window->ui.consoleDock->isVisible());
}

TEST_F(MainWindowTest, FormActionsCarryTheirTextsTipsAndShortcuts) {
  struct Row {
    // A pointer to a member of the generated form class: the table can name the actions without a
    // window, and a renamed action stops the build instead of failing at run time.
    QAction *Ui_MainFrmClass::*action;
    const char *text;
    const char *tip; // null: no tool tip of its own
    const char *shortcut;
    bool icon;
  };
  const Row rows[] = {
      {&Ui_MainFrmClass::actionNew, "&New", "Create a new file", "Ctrl+N", true},
      {&Ui_MainFrmClass::actionOpen, "&Open...", "Open an existing file", "Ctrl+O", true},
      {&Ui_MainFrmClass::actionFileClose, "Close", nullptr, "Ctrl+F4", false},
      {&Ui_MainFrmClass::actionSave, "&Save", "Save the document to disk", "Ctrl+S", true},
      {&Ui_MainFrmClass::actionSaveAs, "Save &As...", "Save the document under a new name", "",
       false},
      {&Ui_MainFrmClass::actionExport, "Export...", nullptr, "", false},
      {&Ui_MainFrmClass::actionExportAgain, "Export Again", nullptr, "Ctrl+E", false},
      {&Ui_MainFrmClass::actionProperties, "Properties...", nullptr, "", false},
      {&Ui_MainFrmClass::actionExit, "Exit", nullptr, "", false},
      {&Ui_MainFrmClass::actionUndo, "Undo", "Undo the last action", "Ctrl+Z", true},
      {&Ui_MainFrmClass::actionRedo, "Redo", "Redo the last undone action", "Ctrl+Y", true},
      {&Ui_MainFrmClass::actionCut, "Cu&t", "Cut the current selection's contents to the clipboard",
       "Ctrl+X", true},
      {&Ui_MainFrmClass::actionCopy, "&Copy",
       "Copy the current selection's contents to the clipboard", "Ctrl+C", true},
      {&Ui_MainFrmClass::actionPaste, "&Paste",
       "Paste the clipboard's contents into the current selection", "Ctrl+V", true},
      {&Ui_MainFrmClass::actionSelectAll, "Select All", nullptr, "Ctrl+A", false},
      {&Ui_MainFrmClass::actionCreateSmartLinks, "Create Smart Links", nullptr, "", false},
      {&Ui_MainFrmClass::actionZoomIn, "Zoom in", "Zoom in", "Ctrl++", true},
      {&Ui_MainFrmClass::actionZoomOut, "Zoom out", "Zoom out", "Ctrl+-", true},
      {&Ui_MainFrmClass::actionZoomToSelection, "Zoom to selection", "Zoom to selection", ".",
       true},
      {&Ui_MainFrmClass::actionZoomToSelectionRevert, "Zoom to selection (revert)",
       "Zoom to selection", "Shift+.", true},
      {&Ui_MainFrmClass::actionOpenPalette, "Palette...", "Open Palette", "", true},
      {&Ui_MainFrmClass::actionOpenPageSetup, "Page and Metrics Setup...",
       "Open page, grid and metrics setup", "", true},
      {&Ui_MainFrmClass::actionOpenLibrary, "Library...", "Open library", "", true},
      {&Ui_MainFrmClass::actionOpenConsoleView, "Open Console View", "Open Console View", "",
       false},
      {&Ui_MainFrmClass::actionPreferences, "Preferences...", nullptr, "", false},
      {&Ui_MainFrmClass::actionCreateCompound, "Create", "Glue objects into compound object", "",
       true},
      {&Ui_MainFrmClass::actionBreakCompound, "Break", "Break compound object", "", true},
      {&Ui_MainFrmClass::actionOpenCompound, "Open", "Open compound for editing", "", true},
      {&Ui_MainFrmClass::actionCloseCompound, "Close", "Close current compound", "", true},
      {&Ui_MainFrmClass::actionConvertLineSpline, "Convert",
       "Convert line into spline or vice versa", "", true},
      {&Ui_MainFrmClass::actionAlignLeft, "Align left", "Align left", "", true},
      {&Ui_MainFrmClass::actionAlignTop, "Align top", "Align top", "", true},
      {&Ui_MainFrmClass::actionAlignRight, "Align right", "Align right", "", true},
      {&Ui_MainFrmClass::actionAlignBottom, "Align bottom", "Align bottom", "", true},
      {&Ui_MainFrmClass::actionAlignCenterH, "Align centered horizontal",
       "Align centered horizontal", "", true},
      {&Ui_MainFrmClass::actionAlignCenterV, "Align centered vertical", "Align centered vertical",
       "", true},
      {&Ui_MainFrmClass::actionAlignCenterHV, "Align centered", "Align centered", "", true},
  };
  for (const Row &row : rows) {
    // Applies the row's member pointer to the form of this test's window.
    QAction *action = window->ui.*(row.action);
    // Adds the row's text to each failure below, which would otherwise not say which action it is
    // about.
    SCOPED_TRACE(row.text);
    EXPECT_EQ(action->text(), QString::fromUtf8(row.text));
    // An action without a tool tip of its own answers with one made from its text, so there is
    // nothing separate to compare in those rows.
    if (row.tip) {
      EXPECT_EQ(action->toolTip(), QString::fromUtf8(row.tip));
    }
    // Both sides are compared as key sequences and not as strings, so spelling does not matter;
    // "Ctrl++" is read as Ctrl with the plus key.
    EXPECT_EQ(action->shortcut(), QKeySequence(QString::fromUtf8(row.shortcut)));
    // Every icon named by an action is one of the program's own resources.
    EXPECT_EQ(!action->icon().isNull(), row.icon);
    // An icon made from a file name is not null even when the file cannot be read, so only asking
    // for a pixmap shows that the image is really there.
    if (row.icon) {
      EXPECT_FALSE(action->icon().pixmap(16, 16).isNull());
    }
  }
  // Left to itself, Qt derives the icon text from the text and strips both the ampersand and the
  // dots. An ampersand here means that the icon text was set explicitly.
  EXPECT_EQ(window->ui.actionNew->iconText(), QStringLiteral("&New"));
  EXPECT_EQ(window->ui.actionSaveAs->iconText(), QStringLiteral("Save &As"));
}

TEST_F(MainWindowTest, MenusAndToolbarsInTheirOrder) {
  QStringList titles;
  for (QAction *a : window->menuBar()->actions())
    titles << (a->isSeparator() ? QStringLiteral("-") : a->text());
  EXPECT_EQ(titles, (QStringList{"File", "Edit", "View", "Script", "Preferences", "&Window", "-",
                                 "&Help"}));

  QStringList file = entryTexts(window->ui.menuFile->actions());
  // The six recent-file entries have no text until files are opened.
  EXPECT_EQ(file, (QStringList{"&New", "&Open...", "Close", "&Save", "Save &As...", "Export...",
                               "Export Again", "-", "Properties...", "-", "", "", "", "", "", "",
                               "-", "-", "Exit"}));
  // Hidden entries still count in the menu's list of actions, so the places of the entries after
  // them do not move.
  for (QAction *recent : window->recentFileActions)
    EXPECT_FALSE(recent->isVisible());
  // Of the two separators before Exit, at places 16 and 17, this is the second. The window menu
  // holds the same action at its place 5, so showing or hiding it in one menu does so in the
  // other.
  EXPECT_EQ(window->ui.menuFile->actions().at(17), window->windowSeparator);

  EXPECT_EQ(entryTexts(window->ui.menuEdit->actions()),
            (QStringList{"Undo", "Redo", "-", "Cu&t", "&Copy", "&Paste", "Select All", "-",
                         "Create Smart Links"}));
  EXPECT_EQ(
      entryTexts(window->ui.menuView->actions()),
      (QStringList{"Zoom in", "Zoom out", "Zoom to selection", "Zoom to selection (revert)", "-",
                   "Palette...", "Page and Metrics Setup...", "Library...", "Open Console View"}));
  EXPECT_EQ(entryTexts(window->ui.menuPreferences->actions()), QStringList{"Preferences..."});
  EXPECT_EQ(entryTexts(window->helpMenu->actions()),
            (QStringList{"&About", "About &Qt", "Check for updates..."}));
  EXPECT_EQ(window->aboutAction->statusTip(), QStringLiteral("Show the application's About box"));
  EXPECT_EQ(window->checkUpdatesAction->statusTip(), QStringLiteral("Check for updates"));

  EXPECT_EQ(entryTexts(window->ui.manipulationToolBar->actions()),
            (QStringList{"Create", "Break", "Open", "Close", "Convert", "-", "Align left",
                         "Align top", "Align right", "Align bottom", "Align centered horizontal",
                         "Align centered vertical", "Align centered"}));
  const QStringList main = entryTexts(window->ui.mainToolbar->actions());
  // Widgets (zoom combo, constraint, grid and snap buttons) have no text.
  EXPECT_EQ(main, (QStringList{"&New",
                               "&Open...",
                               "&Save",
                               "-",
                               "Cu&t",
                               "&Copy",
                               "&Paste",
                               "Undo",
                               "Redo",
                               "-",
                               "Zoom in",
                               "Zoom out",
                               "Zoom to selection",
                               "",
                               "Page and Metrics Setup...",
                               "-",
                               "Palette...",
                               "Library...",
                               "-",
                               "",
                               "",
                               ""}));
  // Place 13 follows "Zoom to selection" at 12. Since the entry has no text, only its widget tells
  // which one it is; an entry added before it shifts the place.
  EXPECT_EQ(window->ui.mainToolbar->widgetForAction(window->ui.mainToolbar->actions().at(13)),
            window->zoomCombo);

  // The toolbars and the dock in their areas with their titles.
  EXPECT_EQ(window->toolBarArea(window->ui.shapesToolbar), Qt::LeftToolBarArea);
  EXPECT_EQ(window->toolBarArea(window->ui.coordsToolbar), Qt::LeftToolBarArea);
  EXPECT_EQ(window->toolBarArea(window->ui.attrsToolbar), Qt::RightToolBarArea);
  EXPECT_EQ(window->toolBarArea(window->ui.layersToolbar), Qt::RightToolBarArea);
  EXPECT_EQ(window->toolBarArea(window->ui.manipulationToolBar), Qt::TopToolBarArea);
  EXPECT_EQ(window->ui.shapesToolbar->windowTitle(), QStringLiteral("Shapes"));
  EXPECT_EQ(window->ui.attrsToolbar->minimumHeight(), 340);
  EXPECT_EQ(window->dockWidgetArea(window->ui.consoleDock), Qt::BottomDockWidgetArea);
}

TEST_F(MainWindowTest, ObjectActionsStartDisabled) {
  // The new document holds no object that could be selected, so none of these commands has
  // anything to work on. Separators are no commands and are passed over.
  for (QAction *a : window->ui.manipulationToolBar->actions())
    if (!a->isSeparator()) {
      EXPECT_FALSE(a->isEnabled()) << a->text().toStdString();
    }
}

TEST_F(MainWindowTest, WindowMenuNumbersTheDocuments) {
  // Nine more beside the document from the start make ten, the smallest number that shows both
  // forms of the entry text.
  for (int i = 0; i < 9; ++i)
    window->newFile();
  const QList<QTChildFrm *> docs = window->documentWindows();
  ASSERT_EQ(docs.size(), 10);
  // The menu's entries are brought up to date by a direct call, as the test never opens the menu.
  window->updateWindowMenu();
  const QList<QAction *> entries = window->windowMenu->actions();
  // The first six entries are fixed; the documents follow from place 6 on.
  QStringList fixed = entryTexts(entries.mid(0, 6));
  EXPECT_EQ(fixed, (QStringList{"&Tile", "&Cascade", "-", "Ne&xt", "Pre&vious", "-"}));
  EXPECT_EQ(entries.at(5), window->windowSeparator);
  EXPECT_TRUE(window->windowSeparator->isVisible());
  // Six fixed entries and ten documents.
  ASSERT_EQ(entries.size(), 16);
  for (int i = 0; i < 10; ++i) {
    const QString name = QTMainFrm::strippedName(docs.at(i)->currentFile);
    // The first nine get their digit as mnemonic, such as "&1 document1.fig" for i = 0. The tenth
    // reads "10 document10.fig" without one, since a mnemonic is a single key.
    const QString expected = i < 9 ? QStringLiteral("&%1 %2").arg(i + 1).arg(name)
                                   : QStringLiteral("%1 %2").arg(i + 1).arg(name);
    EXPECT_EQ(entries.at(6 + i)->text(), expected);
    EXPECT_TRUE(entries.at(6 + i)->isCheckable());
    // The mark goes to the active document and to no other.
    EXPECT_EQ(entries.at(6 + i)->isChecked(), docs.at(i) == active());
  }

  // Choosing an entry activates exactly that document, which is then marked.
  entries.at(6 + 3)->trigger();
  EXPECT_EQ(active(), docs.at(3));
  window->updateWindowMenu();
  // The entries are fetched anew, because the ones read earlier need not outlast an update of the
  // menu.
  const QList<QAction *> again = window->windowMenu->actions();
  for (int i = 0; i < 10; ++i)
    EXPECT_EQ(again.at(6 + i)->isChecked(), i == 3);
  EXPECT_TRUE(window->tileAction->isEnabled());
}

TEST_F(MainWindowTest, WindowMenuWithoutDocumentsEndsAfterPrevious) {
  window->documentArea->closeAllSubWindows();
  QApplication::processEvents();
  window->updateWindowMenu();
  const QList<QAction *> entries = window->windowMenu->actions();
  // Just the fixed entries are left. The separator is still one of the six but hidden, so what the
  // user sees ends with "Previous".
  ASSERT_EQ(entries.size(), 6);
  EXPECT_FALSE(window->windowSeparator->isVisible());
  EXPECT_FALSE(window->nextAction->isEnabled());
  EXPECT_FALSE(window->cascadeAction->isEnabled());
}

TEST_F(MainWindowTest, NewDocumentsCountUpAndBecomeActive) {
  // Takes the number out of the name: from "document12.fig", mid(8) drops the eight letters of
  // "document" and section() keeps the "12" before the dot. The test counts on from there, since
  // the starting number depends on how many documents the process has made before.
  const int first = active()->currentFile.mid(8).section('.', 0, 0).toInt();
  QTChildFrm *second = window->newFile();
  EXPECT_EQ(second->currentFile, QStringLiteral("document%1.fig").arg(first + 1));
  EXPECT_EQ(active(), second);
  // The context follows at once, without the event loop having to run.
  EXPECT_EQ(getFigContext(), second->figContext);
}

TEST_F(MainWindowTest, ZoomComboStartsAtOneHundredPercent) {
  EXPECT_EQ(window->zoomCombo->objectName(), QStringLiteral("zoom"));
  EXPECT_EQ(window->zoomCombo->count(), 9);
  EXPECT_EQ(window->zoomCombo->currentText(), QStringLiteral("100%"));
  // The last of the nine entries is a command in words and not a percentage, so code reading the
  // combo's text cannot expect a number every time.
  EXPECT_EQ(window->zoomCombo->itemText(8), QStringLiteral("zoom to fit"));
  EXPECT_TRUE(window->zoomCombo->isEditable());
}

TEST_F(MainWindowTest, SnapModesFollowTheirActions) {
  // The preferences are global and may carry flags from an earlier test, and the actions toggle,
  // so the start has to be fixed.
  gridPreferences.snapFlags = 0;
  window->snapGridAction->trigger();
  EXPECT_EQ(gridPreferences.snapFlags, SNAP_TO_GRID);
  EXPECT_EQ(message_line, QStringLiteral("Snap points to grid"));
  EXPECT_TRUE(window->snapButton.isChecked());
  // The modes are separate bits, each toggled by its own action: grid alone, then grid and vertex
  // together, then vertex alone once the grid is triggered again.
  window->snapVertexAction->trigger();
  window->snapGridAction->trigger(); // off again: the vertex mode keeps the mark
  EXPECT_EQ(gridPreferences.snapFlags, SNAP_TO_VERTEX);
  EXPECT_TRUE(window->snapButton.isChecked());
  window->snapVertexAction->trigger();
  EXPECT_EQ(gridPreferences.snapFlags, 0);
  // The button is a summary of both modes and loses its mark only when the last flag is gone.
  EXPECT_FALSE(window->snapButton.isChecked());

  // Without a document nothing changes and nothing is said.
  window->documentArea->closeAllSubWindows();
  QApplication::processEvents();
  // Emptied so that a message found below could come only from the trigger.
  message_line.clear();
  window->snapGridAction->trigger();
  EXPECT_EQ(gridPreferences.snapFlags, 0);
  EXPECT_TRUE(message_line.isEmpty());
}

TEST_F(MainWindowTest, ConstraintModesShowTheirMessage) {
  // The menu holds one entry for each mode, and constraintActions is indexed in the same way from
  // 0 to 5.
  ASSERT_EQ(window->constraintMenu.actions().size(), 6);
  EXPECT_EQ(window->constraintActions[1]->text(), QStringLiteral("mounthattan"));
  window->constraintActions[5]->trigger();
  EXPECT_EQ(message_line, QStringLiteral("LATEX LINE geometry: allow only LaTeX line slopes"));
  // Going back to the first mode also leaves the geometry unconstrained at the end.
  window->constraintActions[0]->trigger();
  EXPECT_EQ(message_line, QStringLiteral("UNCONSTRAINT geometry (for POLYLINE and SPLINE)"));
}

TEST_F(MainWindowTest, CommandLineFileOpensInItsOwnWindow) {
  // The canonical path has links and dots resolved, so it can be compared as a string with the
  // name the document keeps.
  const QString figure = QFileInfo(QStringLiteral(TRAZEL_SOURCE_DIR "/tests/data/kitchen_sink.fig"))
                             .canonicalFilePath();
  // A relative name is taken from the folder the program started in, even
  // after the current folder has moved.
  const QString relative = QDir(launchDirectory()).relativeFilePath(figure);
  // relativeFilePath() gives back an absolute path when the two places share no root, and the test
  // would then prove nothing about relative names.
  ASSERT_TRUE(QFileInfo(relative).isRelative());
  // From the root folder the relative name would lead elsewhere if it were taken from the current
  // folder.
  QDir::setCurrent(QDir::rootPath());
  window->openFile(relative.toUtf8().constData());
  // The untitled document from the start stays open beside the new one.
  ASSERT_EQ(window->documentWindows().size(), 2);
  QTChildFrm *child = active();
  ASSERT_NE(child, nullptr);
  EXPECT_EQ(child->currentFile, figure);
  EXPECT_EQ(child->windowTitle(), QStringLiteral("kitchen_sink.fig[*]"));
  EXPECT_FALSE(child->untitled);
  EXPECT_FALSE(child->figContext->drawing.objects.isEmpty());
  // Opening a file makes its folder the current one, which is a further reason why relative names
  // cannot rest on the current folder.
  EXPECT_EQ(QDir::currentPath(), QFileInfo(figure).absolutePath());
  window->updateWindowMenu();
  // Place 7 is the second document: six fixed entries, then the untitled one at 6. The entry shows
  // the name without its folder.
  EXPECT_EQ(window->windowMenu->actions().at(7)->text(), QStringLiteral("&2 kitchen_sink.fig"));
  // The open file is found again by its path; an untitled document is not.
  EXPECT_EQ(window->findMdiChild(figure), window->findSubWindow(child));
  EXPECT_EQ(window->findMdiChild(QStringLiteral("document1.fig")), nullptr);
}

TEST_F(MainWindowTest, DocumentSubWindowsGiveUpTheCloseKey) {
  auto *sub = qobject_cast<QMdiSubWindow *>(window->findSubWindow(active()));
  ASSERT_NE(sub, nullptr);
  ASSERT_NE(sub->systemMenu(), nullptr);
  // Qt gives the Close entry of a sub-window's system menu the standard close key. Where that is
  // Ctrl+F4, it would meet the shortcut of the form's own Close action, and Qt runs neither of two
  // actions whose shortcut is ambiguous.
  for (QAction *action : sub->systemMenu()->actions())
    EXPECT_NE(action->shortcut(), QKeySequence(QKeySequence::Close))
        << action->text().toStdString();
}

TEST_F(MainWindowTest, ExitClosesTheDocumentsAndStoresTheGeometry) {
  // Place and size differ from the defaults of 100, 50 and 650 x 700, so the stored size must have
  // been written from this window.
  window->move(120, 80);
  window->resize(700, 600);
  window->ui.actionExit->trigger();
  QApplication::processEvents();
  EXPECT_FALSE(window->isVisible());
  EXPECT_TRUE(window->documentWindows().isEmpty());
  // Has to be opened under the same two names the window stores its settings with, or it would
  // read another store.
  QSettings store(QStringLiteral("Trazel"), QStringLiteral("Trazel"));
  EXPECT_EQ(store.value(QStringLiteral("window size")).toSize(), QSize(700, 600));
  EXPECT_FALSE(store.value(QStringLiteral("window maximized")).toBool());
  // Emptied again so that a window made later starts at its default place and size.
  store.clear();
}

// A comment tip waiting to show forgets its object when the document closes
// or an undo step runs, so it never points at a deleted object.
TEST_F(MainWindowTest, CommentTipForgetsItsObjectOnCloseAndUndo) {
  // The object lives on the test's stack and is used only for its address.
  FigLine line;
  auto arm = [&] {
    childframe::hooks().setTipObject(&line);
    childframe::hooks().startCommentTip(QPoint(10, 10), QStringLiteral("note"), 1000);
    // An ASSERT needs a function returning void and leaves only the lambda, not the test. It makes
    // sure that the tip is really waiting, as otherwise the checks after the undo and the closing
    // would pass without showing anything.
    ASSERT_TRUE(window->commentTipTimer.isActive());
    ASSERT_EQ(window->tipObject, &line);
  };
  arm();
  // The new document has no step to undo, and the tip must be dropped all the same.
  window->undo();
  EXPECT_FALSE(window->commentTipTimer.isActive());
  EXPECT_EQ(window->tipObject, nullptr);
  EXPECT_TRUE(window->tipText.isEmpty());

  arm();
  window->closeAllChilds();
  QApplication::processEvents();
  // processEvents() does not carry out deletions put off with deleteLater(), so they are delivered
  // by name; the checks below then see the state after the documents are gone.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_FALSE(window->commentTipTimer.isActive());
  EXPECT_EQ(window->tipObject, nullptr);
}

} // namespace TRAZEL_UNITY_ID
