#include "app/globals.h"

#include "model/ObjectFunctions.h"

#include <QPixmap>

QString appHomeDir;
QList<FigObject *> *clipObjects = nullptr;
QList<FigObject *> oldElasticObjectList;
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
