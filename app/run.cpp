/*
 * Takes the program from start to end around one main window. run prepares style, colours,
 * patterns and markers, shows the window, hands it to startSession and stays in the event loop
 * until that returns. startSession sets up logging before its other steps and scripting after
 * them. releaseProgramResources is the counterpart for what outlives the window, called once the
 * loop is over.
 */
#include "app/run.h"

#include "render/grid.h"
#include <QPixmap>

#include "app/QTChildFrm.h"
#include "app/QTMainFrm.h"
#include "app/ShapesToolbar.h"
#include "app/globals.h"
#include "fig/externalPrograms.h"
#include "model/editorState.h"
#include "model/hooks.h"
#include "model/logging.h"
#include "model/settings.h"
#include "preferences/PreferencesDlg.h"
#include "render/colorFunctions.h"
#include "render/grid.h"
#include "render/markers.h"
#include "render/patterns.h"
#include "render/texBatch.h"
#include "scripting/scripting.h"

#include <QApplication>
#include <QFontDatabase>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QStyleFactory>
#include <QTimer>

namespace {
constexpr qint64 LOG_ROTATION_BYTES = 500000;
constexpr int LOG_OLD_FILES = 2;
} // namespace

// A percentage of 125 gives "1.25" and 150 gives "1.5"; the six digits of the format drop the
// noise of the float division.
QByteArray scaleFactorText(int percent) {
  if (percent <= 100)
    return QByteArray();
  const float factor = static_cast<float>(percent) / 100.0f;
  return QString::number(factor, 'g', 6).toLocal8Bit();
}

bool upgradeTexCommands() {
  if (!isTrazelUpgrade)
    return false;
  // Versions 3.x and 4.61 count as old, 4.62 and 5.0 do not.
  const bool old = oldMajorVersion <= 3 || (oldMajorVersion == 4 && oldMinorVersion <= 61);
  if (!old)
    return false;
  TexViewPreferencesData &tex = texViewPreferencesData;
  // Has to be worked out before the commands are overwritten below. A customised command is
  // replaced too, so the message is the user's one hint that the setting is gone.
  const bool customised = tex.latexCommand != tex.oldDefaultLatexCommand ||
                          tex.dvipsCommand != tex.oldDefaultDvipsCommand;
  if (customised)
    hooks::messageBox(hooks::MessageKind::Information, QStringLiteral("Info"),
                      QStringLiteral("This version changes the LaTeX commands for viewing TeX "
                                     "formatted text.You may have to customize that setting "
                                     "again.\n\nYou find it in the TeX View tab of the "
                                     "Preferences dialog."),
                      hooks::Ok, hooks::Ok);
  tex.latexCommand = tex.defaultLatexCommand;
  tex.dvipsCommand = tex.defaultDvipsCommand;
  return customised;
}

void startSession(QTMainFrm *window, int argc, char **argv) {
  QsLogging::Logger &logger = QsLogging::Logger::instance();
  // The file is rotated by size, at 500000 bytes, and two older files are kept beside it.
  logger.addDestination(QsLogging::DestinationFactory::MakeFileDestination(
      appHomeDir + QStringLiteral("/trazel.log"), QsLogging::EnableLogRotation, LOG_ROTATION_BYTES,
      LOG_OLD_FILES));
  logger.addDestination(QsLogging::DestinationFactory::MakeTextDocumentDestination(
      *window->getLogWidget()->document(), false));

  window->toolPalette->switchCommand(cmd::SelectObjects);

  if (upgradeTexCommands())
    window->preferencesDlg->fillValues();
  window->preferencesDlg->fillValues();
  addToPath(environmentPreferencesData.additionalPath);

  if (argc > 1 && argv[1]) {
    // Read once the event loop runs: the window shows and answers while a
    // big figure is read.
    const QByteArray name(argv[1]);
    // The name is captured as a copy in a QByteArray, so the call does not depend on argv. With
    // the window as context object, the call is dropped if the window is destroyed first.
    QTimer::singleShot(0, window, [window, name] { window->openFile(name.constData()); });
  } else if (QTChildFrm *child = window->activeMdiChild())
    child->redisplayCanvas();
  initScripting();
}

int run(int argc, char **argv) {
  otherPreferencesData.widgetStyle = 0;
  QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
  set_colors();
  initializePatternBitmaps();
  createMarkers();

  int result = 0;
  {
    // The block ends the window's life before the lines below it: its destructor runs while
    // mainWnd is still set and scripting is still up, and only then are both taken away.
    QTMainFrm window;
    mainWnd = &window;
    window.show();
    startSession(&window, argc, argv);
    result = QApplication::exec();
  }
  mainWnd = nullptr;
  shutdownScripting();
  return result;
}

void listStyles() {
  for (const QString &key : QStyleFactory::keys())
    qDebug("key %s\n", key.toUtf8().constData());
}

void listFonts() {
  for (const QString &family : QFontDatabase::families())
    for (const QString &style : QFontDatabase::styles(family))
      qDebug("%s | %s\n", family.toUtf8().constData(), style.toUtf8().constData());
}

// The logger goes last, so it still exists while the earlier steps run.
void releaseProgramResources() {
  // Documents still open when the program ends take their running previews
  // and preview folders with them.
  stopAllTexPreviews();
  destroyMarkers();
  deleteGridDefinitions();
  cleanupTempObjects();
  QsLogging::Logger::destroyInstance();
}
