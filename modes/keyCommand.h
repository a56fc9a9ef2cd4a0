#pragma once
// A bindable command: its built-in key sequence, the one in force and one
// chosen in the preferences dialog but not yet applied. The window builds the
// commands (app/); the preferences dialog edits them through this class.

#include <QKeySequence>
#include <QList>
#include <QMetaType>
#include <QObject>
#include <QPointer>
#include <QString>

class QShortcut;

class KeyCommand : public QObject {
public:
  // Takes ownership of both sequences. command is a command number
  // (model/editorState.h).
  KeyCommand(QObject *shortcutParent, QString label, QKeySequence *defaultKeySequence,
             QKeySequence *keySequence, QObject *target, int command);
  ~KeyCommand() override;
  KeyCommand(const KeyCommand &) = delete;
  KeyCommand &operator=(const KeyCommand &) = delete;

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

  // The pending sequence when there is one, else the one in force.
  QKeySequence effectiveKeySequence() const;

  QObject *shortcutParent;          // borrows: the main window
  QString label;                    // shown in the preferences key table
  QKeySequence *defaultKeySequence; // owns
  QKeySequence *keySequence;        // owns; never null
  QKeySequence *newKeySequence;     // owns; null when nothing is pending
  QPointer<QShortcut> shortcut;     // owns; the parent window may delete it first
  QObject *target;                  // borrows: main window or tool palette
  int command;                      // command number
};

Q_DECLARE_METATYPE(KeyCommand *)

struct KeyCommandGroup {
  QString title;
  QList<KeyCommand *> commands; // owned through keyCommandGroups
};

// The key binding groups: 0 the menu commands, 1 the drawing tools.
extern QList<KeyCommandGroup *> keyCommandGroups; // owns the groups and their commands
