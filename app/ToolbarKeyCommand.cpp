/*
 * Passes the bound command to the target if it is a ShapesToolbar.
 */
#include "app/ToolbarKeyCommand.h"

#include "app/ShapesToolbar.h"

void ToolbarKeyCommand::execute() {
  if (auto *palette = qobject_cast<ShapesToolbar *>(target))
    palette->switchCommand(command);
}
