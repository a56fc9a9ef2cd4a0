/*
 * Keeps a command's key sequences and the window shortcut that runs it. A new choice waits in
 * newKeySequence until activateNewKeySequence moves it into keySequence and activate rebuilds the
 * shortcut from it.
 */
#include "modes/keyCommand.h"

#include <QShortcut>

QList<KeyCommandGroup *> keyCommandGroups;

KeyCommand::KeyCommand(QObject *shortcutParent, QString label, QKeySequence *defaultKeySequence,
                       QKeySequence *keySequence, QObject *target, int command)
    : shortcutParent(shortcutParent), label(std::move(label)),
      defaultKeySequence(defaultKeySequence), keySequence(keySequence), newKeySequence(nullptr),
      target(target), command(command) {}

KeyCommand::~KeyCommand() {
  delete shortcut.data();
  delete defaultKeySequence;
  delete keySequence;
  delete newKeySequence;
}

void KeyCommand::setNewKeySequence(const QKeySequence &sequence) {
  const QString text = sequence.toString(QKeySequence::PortableText);
  delete newKeySequence;
  newKeySequence = new QKeySequence(QKeySequence::fromString(text, QKeySequence::PortableText));
}

void KeyCommand::resetNewKeySequence() {
  delete newKeySequence;
  newKeySequence = nullptr;
}

void KeyCommand::setDefaultKeySequence() {
  setNewKeySequence(*defaultKeySequence);
}

void KeyCommand::activateNewKeySequence() {
  if (!newKeySequence)
    return;
  // The pending object itself changes owner; clearing newKeySequence afterwards keeps the
  // destructor from deleting it twice.
  delete keySequence;
  keySequence = newKeySequence;
  newKeySequence = nullptr;
  activate();
}

void KeyCommand::activate() {
  // The old shortcut goes first, otherwise its keys would still trigger the command. An empty
  // sequence then leaves the command without a shortcut.
  delete shortcut.data();
  shortcut = nullptr;
  if (keySequence->isEmpty())
    return;
  shortcut = new QShortcut(*keySequence, shortcutParent, nullptr, nullptr, Qt::WindowShortcut);
  connect(shortcut.data(), &QShortcut::activated, this, &KeyCommand::execute);
}

QKeySequence KeyCommand::effectiveKeySequence() const {
  return newKeySequence ? *newKeySequence : *keySequence;
}
