/*
 * Reads Command's meta-enumeration; valueToKey returns null for unknown numbers.
 */
#include "app/command.h"

QString commandKeyName(int command) {
  const char *key = QMetaEnum::fromType<Command::CommandEnumItem>().valueToKey(command);
  return key ? QString::fromLatin1(key) : QString();
}
