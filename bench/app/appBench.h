#pragma once
// Shared state of the window-side benchmark program.

#include <QString>

namespace appbench {

// The private temporary folder of this run (settings, log, generated figure).
QString &workDir();

// Closes the long-lived session of the repaint cases; called by main before
// the process-wide objects go.
void releaseSession();

} // namespace appbench
