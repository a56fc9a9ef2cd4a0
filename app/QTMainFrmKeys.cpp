// Key bindings of the main window.

#include "app/KeyCommand.h"
#include "app/QTMainFrm.h"
#include "app/ShapesToolbar.h"
#include "app/globals.h"
#include "preferences/PreferencesDlg.h"

#include <QSettings>

// Rebuilds the key bindings: default menu and toolbar commands are created and activated, then
// stored custom sequences replace those that differ, and the preferences dialog, if there is one,
// is refilled last to list the result. The overrides need the defaults in place, since they are
// matched against them by command.
void QTMainFrm::bindKeys() {
  deleteKeyCommandGroups();
  keyCommandGroups.append(getDefaultMenuKeyCommands(this, this));
  keyCommandGroups.append(getDefaultToolbarKeyCommands(this, toolPalette));
  for (KeyCommandGroup *group : keyCommandGroups)
    for (KeyCommand *command : group->commands)
      command->activate();

  QSettings store(QStringLiteral("Trazel"), QStringLiteral("Trazel"));
  const QMap<Command::CommandEnumItem, QKeySequence> stored = readCustomKeyBindings(store);
  for (auto it = stored.cbegin(); it != stored.cend(); ++it) {
    for (KeyCommandGroup *group : keyCommandGroups) {
      for (KeyCommand *command : group->commands) {
        if (command->command == it.key() && *command->keySequence != it.value()) {
          command->setNewKeySequence(it.value());
          command->activateNewKeySequence();
        }
      }
    }
  }
  if (preferencesDlg)
    preferencesDlg->fillKeyBindings();
}
