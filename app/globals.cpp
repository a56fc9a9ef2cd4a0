#include "app/globals.h"

#include "model/ObjectFunctions.h"
#include "modes/mode.h"

#include <QPixmap>

QString appHomeDir;
QPixmap *dragBitmap = nullptr;
QPixmap *backupBitmap = nullptr;

void cleanupTempObjects() {
  if (clipObjects) {
    deleteObjectList(clipObjects);
    delete clipObjects;
    clipObjects = nullptr;
  }
  for (FigObject *obj : oldElasticObjectList)
    delete obj;
  oldElasticObjectList.clear();
}

QList<KeyCommandGroup *> keyCommandGroups;

FileNameQuestion openFileNameQuestion = nullptr;
FileNameQuestion saveFileNameQuestion = nullptr;
