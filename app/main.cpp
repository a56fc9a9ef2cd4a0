// Program entry: settings and grids before the application object, the
// interface in run, and the orderly release of everything afterwards.

#include "app/globals.h"
#include "app/run.h"
#include "model/logging.h"
#include "model/settings.h"
#include "render/font.h"
#include "render/grid.h"
#include "render/markers.h"

#include <QApplication>
#include <QDir>
#include <QPixmap>
#include <QSettings>

int main(int argc, char **argv) {
  createDefaultGridDefinitions();
  readSettings();
  // The scale comes from the settings just read, and Qt looks at the variable while the
  // application object is built, so both steps precede it. An empty text leaves a value already in
  // the environment in force.
  const QByteArray scale = scaleFactorText(otherPreferencesData.uiScaleFactor);
  if (!scale.isEmpty())
    qputenv("QT_SCALE_FACTOR", scale);
  QCoreApplication::setAttribute(Qt::AA_UseOpenGLES, true);

  int result = 0;
  {
    QApplication app(argc, argv);
    appHomeDir = QCoreApplication::applicationDirPath();
    setLogFolder(appHomeDir);
    QCoreApplication::addLibraryPath(appHomeDir + QStringLiteral("/plugins"));
    installFontSubstitutions();

    QSettings store(QStringLiteral("Trazel"), QStringLiteral("Trazel"));
    // Without a stored directory the program starts in its own folder.
    QDir::setCurrent(store.value(QStringLiteral("last directory"), appHomeDir).toString());

    result = run(argc, argv);

    store.setValue(QStringLiteral("last directory"), QDir::currentPath());
    writeSettings();
    // Still inside the block, so resources are released while the application object exists.
    releaseProgramResources();
  }
  return result;
}
