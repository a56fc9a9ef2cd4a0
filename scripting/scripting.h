#pragma once
// Running JavaScript against a document: the console and the Script menu
// hand their scripts here. Every run gets a new engine and a new scripting
// object (the global "trazel") for the document; nothing a script defines
// carries over to the next run. The engine runs on a thread of its own and
// each call of the script is carried to the GUI thread, so the window keeps
// answering while a script runs. A run's objects are redrawn once, with the
// whole canvas, when it ends; the status line and the log then tell whether
// it succeeded. One script runs at a time.

#include <QString>

#include <functional>

class CFigContext;

// Fills the scripts' name tables; called once at start-up.
void initScripting();
// Stops a script still running and waits for its thread; nothing is
// reported. Called at shutdown, before the documents' data goes.
void shutdownScripting();

// A run longer than this is stopped, as if the script had thrown.
constexpr int SCRIPT_TIME_LIMIT_MS = 30000;
// The limit in force; tests lower it. Returns the one before.
int setScriptTimeLimit(int milliseconds);

// Starts source on ctx under name (the console's "console" or a script's
// path) and returns at once; finished, when given, is called on the GUI
// thread once the run has ended and been reported. Success: "script <name>
// executed." on the status line and in the log. An error (syntax error,
// uncaught exception, the time limit): one error line in the log with the
// line number, and "script <name> failed: <error>" on the status line.
// Closing the document's window stops the run. Objects made before an
// error stay, each its own undo step. No existing object takes the
// attributes the script sets. While another run is under way nothing
// starts: false, with the reason on the status line (finished is not
// called).
bool executeScript(CFigContext *ctx, const QString &source, const QString &name,
                   std::function<void()> finished = {});
// Runs a UTF-8 script file as executeScript does; the script's calls
// resolve relative names in its folder, the program's current folder stays
// as it is. A file that cannot be opened runs nothing and is logged (false).
bool executeScriptFile(CFigContext *ctx, const QString &path, std::function<void()> finished = {});
// Whether a run is under way (its end not reported yet).
bool scriptRunning();
