#pragma once
// The second half of start-up: builds the interface, runs the event loop and
// returns its exit code after the main window is gone.

#include <QByteArray>

class QTMainFrm;

int run(int argc, char **argv);

// The steps of run before the event loop, on a main window the caller owns:
// log destinations, the select tool, the settings upgrade, PATH, the file of
// the command line (argv[1]) or a redraw of the empty document, scripting.
void startSession(QTMainFrm *window, int argc, char **argv);

// Resets the LaTeX and dvips preview commands to their new defaults when the
// stored settings come from version 4.61 or older; true when the user had
// customised them (and is told so).
bool upgradeTexCommands();

// The value "ui scale factor" gives QT_SCALE_FACTOR, or an empty text when
// the interface is not scaled (100 % or less).
QByteArray scaleFactorText(int percent);

// Debug listings of the widget styles and the font families with styles.
void listStyles();
void listFonts();

// Frees what the program keeps for its whole run (markers, drag and backup
// bitmaps, grid definitions, the internal clipboard, the logger); after the
// event loop has ended.
void releaseProgramResources();
