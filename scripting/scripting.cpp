#include "scripting/scripting.h"

#include "model/FigContext.h"
#include "model/hooks.h"
#include "model/logging.h"
#include "model/u_msg.h"
#include "modes/editorWindow.h"
#include "scripting/TrazelScript.h"
#include "scripting/nameTables.h"
#include "scripting/runWatchdog.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJSEngine>

#include <atomic>
#include <memory>

namespace {
std::atomic<int> timeLimitMs{SCRIPT_TIME_LIMIT_MS};

QString limitText(int ms) {
  return QString::number(double(ms) / 1000.0, 'g', 6);
}

// The current folder of the process, given back when the object goes.
class CurrentFolder {
public:
  CurrentFolder() : saved_(QDir::currentPath()) {}
  ~CurrentFolder() { QDir::setCurrent(saved_); }
  CurrentFolder(const CurrentFolder &) = delete;
  CurrentFolder &operator=(const CurrentFolder &) = delete;

private:
  QString saved_;
};
} // namespace

void initScripting() {
  fillScriptNameTables();
}

void shutdownScripting() {}

int setScriptTimeLimit(int milliseconds) {
  return timeLimitMs.exchange(milliseconds);
}

void executeScript(CFigContext *ctx, const QString &source, const QString &name) {
  if (!ctx)
    return;
  auto engine = std::make_unique<QJSEngine>();
  // The runner keeps the scripting object: the engine must never delete it.
  auto script = std::make_unique<TrazelScript>(ctx);
  QJSEngine::setObjectOwnership(script.get(), QJSEngine::CppOwnership);
  engine->globalObject().setProperty(QStringLiteral("trazel"), engine->newQObject(script.get()));

  // The attribute slots apply a change to the current object: a script's
  // settings must change no existing object.
  FigObject *current = ctx->curObject;
  ctx->curObject = nullptr;
  QJSValue result;
  bool stopped = false;
  const int limit = timeLimitMs.load();
  {
    RunWatchdog watchdog(engine.get(), limit);
    result = engine->evaluate(source, name, 1);
    // A limit passing just as the script ended interrupts nothing.
    stopped = watchdog.fired() && result.isError();
  }
  engine->setInterrupted(false);
  ctx->curObject = current;

  QString message;
  if (stopped) {
    const QString reason = QStringLiteral("stopped after %1 s").arg(limitText(limit));
    QLOG_ERROR().noquote() << QStringLiteral("script %1 %2").arg(name, reason);
    message = QStringLiteral("script %1 failed: %2").arg(name, reason);
  } else if (result.isError()) {
    const QString error = result.toString();
    const int line = result.property(QStringLiteral("lineNumber")).toInt();
    QLOG_ERROR().noquote()
        << QStringLiteral("script %1 line %2: %3").arg(name).arg(line).arg(error);
    message = QStringLiteral("script %1 failed: %2").arg(name, error);
  } else {
    message = QStringLiteral("script %1 executed.").arg(name);
  }
  hooks::redisplayCanvas(ctx);
  put_msg(message.toUtf8().constData());
  if (script->userColorsAdded)
    if (EditorWindow *window = editorWindow())
      window->refreshUserColorBoxes();
  QLOG_INFO().noquote() << message;
  script.reset();
  engine.reset();
}

void executeScriptFile(CFigContext *ctx, const QString &path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) {
    QLOG_INFO().noquote() << QStringLiteral("Could not open script file ") + path;
    return;
  }
  const QString source = QString::fromUtf8(file.readAll());
  file.close();
  CurrentFolder folder;
  QDir::setCurrent(QFileInfo(path).absolutePath());
  executeScript(ctx, source, path);
}
