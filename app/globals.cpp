#include "app/globals.h"

#include "model/ObjectFunctions.h"

#include <QPixmap>

QString appHomeDir;
int setcenter = 0;
int setcenter_x = 0;
int setcenter_y = 0;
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
