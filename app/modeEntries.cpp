/*
 * Keeps one ModeEntry per palette command in a table indexed by the command number; a set for
 * another number is ignored and a lookup gives null, so such a number never indexes the table.
 */
#include "app/modeEntries.h"

#include <array>

namespace {
constexpr int PALETTE_COMMANDS[] = {67, 34, 1,  2,  3,  4,  11, 10, 13, 12, 7,  15, 8,  6, 9,
                                    5,  44, 16, 73, 74, 56, 57, 58, 59, 39, 38, 47, 32, 36};
// The highest number in PALETTE_COMMANDS; it sizes the table, so a larger command added there
// needs this raised too.
constexpr int MAX_TOOL = 74;

std::array<ModeEntry, MAX_TOOL + 1> &entries() {
  static std::array<ModeEntry, MAX_TOOL + 1> table{};
  return table;
}
} // namespace

bool isPaletteCommand(int command) {
  for (int c : PALETTE_COMMANDS)
    if (c == command)
      return true;
  return false;
}

ModeEntry modeEntryFor(int command) {
  return isPaletteCommand(command) ? entries()[command] : nullptr;
}

void setModeEntry(int command, ModeEntry entry) {
  if (isPaletteCommand(command))
    entries()[command] = entry;
}
