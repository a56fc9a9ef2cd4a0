#include "app/globals.h"

#include "model/ObjectFunctions.h"
#include "modes/e_clipboard.h"
#include "modes/mode.h"

#include <QPixmap>

QPixmap *dragBitmap = nullptr;
QPixmap *backupBitmap = nullptr;

void cleanupTempObjects() {
  setClipboard(nullptr);
  deleteObjectList(&oldElasticObjectList);
}

FileNameQuestion openFileNameQuestion = nullptr;
FileNameQuestion saveFileNameQuestion = nullptr;
