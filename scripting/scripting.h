#pragma once
// Running JavaScript against a document: the console and the Script menu
// hand their scripts here. Every run gets a new engine and a new scripting
// object (the global "trazel") for the document; nothing a script defines
// carries over to the next run. A run's objects are redrawn once, with the
// whole canvas, when it ends; the status line and the log then tell whether
// it succeeded.

#include <QString>

class CFigContext;

// Fills the scripts' name tables; called once at start-up.
void initScripting();
// Nothing is kept between runs; kept for the shutdown sequence.
void shutdownScripting();

// A run longer than this is stopped, as if the script had thrown.
constexpr int SCRIPT_TIME_LIMIT_MS = 30000;
// The limit in force; tests lower it. Returns the one before.
int setScriptTimeLimit(int milliseconds);

// Runs source on ctx under name (the console's "console" or a script's
// path). Success: "script <name> executed." on the status line and in the
// log. An error (syntax error, uncaught exception, the time limit): one
// error line in the log with the line number, and "script <name> failed:
// <error>" on the status line. Objects made before an error stay, each its
// own undo step. The document's current object is none during the run and
// comes back afterwards.
void executeScript(CFigContext *ctx, const QString &source, const QString &name);
// Runs a UTF-8 script file with its folder as the current folder meanwhile,
// restored afterwards whatever happened; a file that cannot be opened runs
// nothing and is logged.
void executeScriptFile(CFigContext *ctx, const QString &path);
