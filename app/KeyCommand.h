#pragma once
// The program's key bindings: the default commands of the two groups and the
// changed bindings kept in the settings.

#include <QKeySequence>
#include <QMap>
#include <QString>

#include "app/command.h"
#include "modes/keyCommand.h"

class QSettings;
class QWidget;

// The 14 menu commands, titled "Menu and toolbar items"; nothing activated.
KeyCommandGroup *getDefaultMenuKeyCommands(QWidget *parent, QObject *target);
// The 29 tools, titled "Drawing tools"; nothing activated.
KeyCommandGroup *getDefaultToolbarKeyCommands(QWidget *parent, QObject *target);
// Deletes every group of keyCommandGroups with its commands and empties it.
void deleteKeyCommandGroups();

// The changed bindings stored under "custom key bindings", by command id.
// Text that is not a JSON array gives an empty map.
QMap<Command::CommandEnumItem, QKeySequence> readCustomKeyBindings(QSettings &store);
// Stores every binding of keyCommandGroups that differs from its default.
void writeCustomKeyBindings(QSettings *store);

// A stored sequence text: portable text first; text written in a
// translated native form is read as native text.
QKeySequence keySequenceFromStored(const QString &text);
