#pragma once
// Puts the entry function of every built palette mode into the table of
// modes/modeEntries.h. The window calls it once at start-up, the test
// environment once per process; calling it again changes nothing.

void registerModeEntries();
