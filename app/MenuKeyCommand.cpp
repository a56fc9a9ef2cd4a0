/*
 * Connects key bindings to the main window's actions. A command number is looked up in a switch,
 * and activating a binding puts its key sequence on the action found, after which Qt itself reacts
 * to the keys.
 */
#include "app/MenuKeyCommand.h"

#include <QAction>

#include "app/QTMainFrm.h"

QAction *actionForCommand(QTMainFrm *window, int command) {
  if (!window)
    return nullptr;
  Ui_MainFrmClass &ui = window->ui;
  // The number is a plain int, so the compiler reports no forgotten enumerator: a new menu command
  // without a case here gets null, and its binding silently has no effect.
  switch (command) {
  case Command::FileNew:
    return ui.actionNew;
  case Command::FileOpen:
    return ui.actionOpen;
  case Command::FileClose:
    return ui.actionFileClose;
  case Command::FileSave:
    return ui.actionSave;
  case Command::FileSaveAs:
    return ui.actionSaveAs;
  case Command::FileExport:
    return ui.actionExport;
  case Command::FileExportAgain:
    return ui.actionExportAgain;
  case Command::FileProperties:
    return ui.actionProperties;
  case Command::EditUndo:
    return ui.actionUndo;
  case Command::EditRedo:
    return ui.actionRedo;
  case Command::EditCut:
    return ui.actionCut;
  case Command::EditCopy:
    return ui.actionCopy;
  case Command::EditPaste:
    return ui.actionPaste;
  case Command::EditSelectAll:
    return ui.actionSelectAll;
  case Command::EditCreateSmartLinks:
    return ui.actionCreateSmartLinks;
  case Command::ViewZoomIn:
    return ui.actionZoomIn;
  case Command::ViewZoomOut:
    return ui.actionZoomOut;
  case Command::ViewZoomToSelection:
    return ui.actionZoomToSelection;
  case Command::ViewZoomToSelectionRevert:
    return ui.actionZoomToSelectionRevert;
  case Command::OpenPalette:
    return ui.actionOpenPalette;
  case Command::OpenPageSetup:
    return ui.actionOpenPageSetup;
  case Command::OpenLibrary:
    return ui.actionOpenLibrary;
  case Command::OpenConsole:
    return ui.actionOpenConsoleView;
  default:
    return nullptr;
  }
}

// A target that is null or no QTMainFrm casts to null, which the lookup passes on, so nothing
// happens. The action keeps its own copy of the sequence: a binding changed later must be
// activated again.
void MenuKeyCommand::activate() {
  if (QAction *action = actionForCommand(qobject_cast<QTMainFrm *>(target), command))
    action->setShortcut(*keySequence);
}
