#pragma once
// A bindable command: its built-in key sequence, the one in force and one
// chosen in the preferences dialog but not yet applied.

#include <QKeySequence>
#include <QList>
#include <QMap>
#include <QMetaType>
#include <QObject>
#include <QPointer>
#include <QString>

#include "app/command.h"

class QSettings;
class QShortcut;
class QWidget;

class KeyCommand : public QObject {
  Q_OBJECT
public:
  // Takes ownership of both sequences.
  KeyCommand(QWidget *shortcutParent, QString label, QKeySequence *defaultKeySequence,
             QKeySequence *keySequence, QObject *target, Command::CommandEnumItem command);
  ~KeyCommand() override;

  virtual void execute() = 0;
  // Makes a copy of the sequence pending (replacing a pending one).
  virtual void setNewKeySequence(const QKeySequence &sequence);
  // Drops the pending sequence.
  virtual void resetNewKeySequence();
  // Makes the built-in sequence pending.
  virtual void setDefaultKeySequence();
  // Puts the pending sequence in force; nothing happens without one.
  virtual void activateNewKeySequence();
  // Makes the sequence in force work: a window shortcut that calls execute.
  virtual void activate();

  QWidget *shortcutParent;          // borrows: the main window
  QString label;                    // shown in the preferences key table
  QKeySequence *defaultKeySequence; // owns
  QKeySequence *keySequence;        // owns; never null
  QKeySequence *newKeySequence;     // owns; null when nothing is pending
  QPointer<QShortcut> shortcut;     // owns; the parent window may delete it first
  QObject *target;                  // borrows: main window or tool palette
  Command::CommandEnumItem command;
};

Q_DECLARE_METATYPE(KeyCommand *)

struct KeyCommandGroup {
  QString title;
  QList<KeyCommand *> commands; // owned through keyCommandGroups
};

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
