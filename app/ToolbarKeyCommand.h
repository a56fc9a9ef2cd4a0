#pragma once
// A binding of a drawing tool: a window shortcut that picks the tool as its
// palette button does.

#include "app/KeyCommand.h"

class ToolbarKeyCommand : public KeyCommand {
  Q_OBJECT
public:
  using KeyCommand::KeyCommand;
  void execute() override;
};
