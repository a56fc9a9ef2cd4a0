#pragma once
// Program-wide state of the application shell.

#include <QList>
#include <QString>

// The key binding groups (keyCommandGroups) live beside the commands.
#include "modes/keyCommand.h"

class QPixmap;

// appHomeDir (the folder of the executable) is declared in fig/globals.h:
// the export runs a fig2dev found there before the one on PATH.
#include "fig/globals.h"

// Frees the editing modes' clipObjects with its objects and empties their
// oldElasticObjectList (modes/mode.h). Calling it twice is harmless.
void cleanupTempObjects();

// Stand-ins for the file dialogs: while set, they answer in place of the
// modal QFileDialog (which would wait for a user), so a session can be driven
// without one. Null runs the real dialog.
class QWidget;
using FileNameQuestion = QString (*)(QWidget *parent, const QString &caption, const QString &dir,
                                     const QString &filter);
extern FileNameQuestion openFileNameQuestion;
extern FileNameQuestion saveFileNameQuestion;
