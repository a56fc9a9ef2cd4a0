#include "scripting/scripting.h"

#include "model/logging.h"
#include "model/u_msg.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJSEngine>
#include <memory>

namespace {
std::unique_ptr<QJSEngine> &engine() {
  static std::unique_ptr<QJSEngine> instance; // owns the engine
  return instance;
}
} // namespace

void initScripting() {
  if (!engine())
    engine() = std::make_unique<QJSEngine>();
}

void shutdownScripting() {
  engine().reset();
}

void executeScript(CFigContext *, const QString &script, const QString &name) {
  initScripting();
  const QJSValue result = engine()->evaluate(script, name);
  const QString text = result.isError() ? QStringLiteral("%1: %2").arg(name, result.toString())
                                        : QStringLiteral("%1 executed").arg(name);
  put_msg("%s", text.toUtf8().constData());
  writeLog(text, false);
}

void executeScriptFile(CFigContext *ctx, const QString &path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) {
    writeLog(QStringLiteral("Could not open script file ") + path, false);
    return;
  }
  const QString script = QString::fromUtf8(file.readAll());
  const QString previous = QDir::currentPath();
  QDir::setCurrent(QFileInfo(path).absolutePath());
  executeScript(ctx, script, path);
  QDir::setCurrent(previous);
}
