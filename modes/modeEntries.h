#pragma once
// The entry function of each palette tool's mode. The drawing and editing
// modes register theirs; a tool whose entry is not registered only changes
// the palette, the page and the status line.

class CFigContext;

using ModeEntry = void (*)(CFigContext *ctx);

// The registered entry of a palette command, or null.
ModeEntry modeEntryFor(int command);
// Registers (or with null removes) the entry of a palette command; other
// numbers are ignored.
void setModeEntry(int command, ModeEntry entry);
// True for the 29 commands that have a palette button.
bool isPaletteCommand(int command);
