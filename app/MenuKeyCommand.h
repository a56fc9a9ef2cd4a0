#pragma once
// A binding of a menu command: the shortcut of the main window's action.

#include "app/KeyCommand.h"

class QAction;
class QTMainFrm;

class MenuKeyCommand : public KeyCommand {
  Q_OBJECT
public:
  using KeyCommand::KeyCommand;
  // The action's own shortcut triggers the command.
  void execute() override {}
  void activate() override;
};

// The main-window action a menu command drives; null for a number outside
// 100 to 122 or without a window.
QAction *actionForCommand(QTMainFrm *window, int command);
