/*
 * Frees the registered key bindings and carries the changed ones to and from the settings, as JSON
 * text under one key. Writing walks the live groups and keeps only bindings that differ from their
 * defaults. Reading builds a map by command id and leaves the groups untouched, so applying it is
 * the caller's work.
 */
#include "app/KeyCommand.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSettings>
#include <QWidget>

#include "app/globals.h"

void deleteKeyCommandGroups() {
  for (KeyCommandGroup *group : keyCommandGroups) {
    qDeleteAll(group->commands);
    delete group;
  }
  // The list still holds the addresses of deleted groups; emptying it keeps a second call from
  // deleting them again.
  keyCommandGroups.clear();
}

QKeySequence keySequenceFromStored(const QString &text) {
  const QKeySequence portable = QKeySequence::fromString(text, QKeySequence::PortableText);
  // A translated modifier name ("Strg+S") leaves an unknown key behind in
  // the portable reading.
  for (int i = 0; i < portable.count(); ++i) {
    if (portable[i].key() == Qt::Key_unknown)
      return QKeySequence::fromString(text, QKeySequence::NativeText);
  }
  // Empty text has no keys to check and comes back as an empty sequence.
  return portable;
}

namespace {
const QString kBindingsKey = QStringLiteral("custom key bindings");
const QString kCommand = QStringLiteral("COMMAND");
const QString kShortcut = QStringLiteral("SHORTCUT");
} // namespace

QMap<Command::CommandEnumItem, QKeySequence> readCustomKeyBindings(QSettings &store) {
  QMap<Command::CommandEnumItem, QKeySequence> bindings;
  const QByteArray text = store.value(kBindingsKey, QString()).toString().toUtf8();
  const QJsonDocument doc = QJsonDocument::fromJson(text);
  if (!doc.isArray())
    return bindings;
  for (const QJsonValue &value : doc.array()) {
    const QJsonObject element = value.toObject();
    const int id = StringToQtEnum<Command::CommandEnumItem>(element.value(kCommand).toString());
    // -1 is no value of the enumeration; an unknown name changes nothing.
    if (id < 0)
      continue;
    // A command listed twice keeps its last entry, and an entry without a shortcut text gives an
    // empty sequence.
    bindings.insert(static_cast<Command::CommandEnumItem>(id),
                    keySequenceFromStored(element.value(kShortcut).toString()));
  }
  return bindings;
}

void writeCustomKeyBindings(QSettings *store) {
  QJsonArray array;
  for (const KeyCommandGroup *group : keyCommandGroups) {
    for (const KeyCommand *command : group->commands) {
      // The sequences are compared, not the pointers, so both pointers must be set.
      if (*command->keySequence == *command->defaultKeySequence)
        continue;
      QJsonObject element;
      element.insert(kCommand, commandKeyName(command->command));
      element.insert(kShortcut, command->keySequence->toString(QKeySequence::PortableText));
      array.append(element);
    }
  }
  // The whole array is replaced, so a binding set back to its default loses its old entry.
  store->setValue(kBindingsKey,
                  QString::fromUtf8(QJsonDocument(array).toJson(QJsonDocument::Indented)));
}
