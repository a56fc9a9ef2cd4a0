#pragma once
// Running JavaScript on a document: the script menu and the console hand
// their scripts here.

#include <QString>

class CFigContext;

// Prepares the script engine; called once at start-up.
void initScripting();
// Frees the script engine; harmless when it was never made.
void shutdownScripting();
// Runs script on ctx and reports the result under name in the status line and
// the log.
void executeScript(CFigContext *ctx, const QString &script, const QString &name);
// Runs a UTF-8 script file with its folder as the current folder meanwhile;
// a file that cannot be opened runs nothing and is logged.
void executeScriptFile(CFigContext *ctx, const QString &path);
