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
#include <QRegularExpression>

#include <atomic>
#include <memory>

namespace {
std::atomic<int> timeLimitMs{SCRIPT_TIME_LIMIT_MS};

QString limitText(int ms) {
  return QString::number(double(ms) / 1000.0, 'g', 6);
}

// The questions a run asks (the message-box hooks) stop the run's clock
// while they are open: the user's time to answer is not the script's. The
// hooks in place before come back when the object goes.
class QuestionsStopTheClock {
public:
  explicit QuestionsStopTheClock(RunWatchdog *watchdog)
      : saved_(hooks::windowHooks().messageBox),
        savedDetailed_(hooks::windowHooks().detailedMessageBox) {
    hooks::WindowHooks &h = hooks::windowHooks();
    const auto plain = saved_;
    h.messageBox = [watchdog, plain](hooks::MessageKind kind, const QString &title,
                                     const QString &text, int buttons, int defaultButton) {
      RunWatchdog::Paused paused(watchdog);
      return plain ? plain(kind, title, text, buttons, defaultButton) : defaultButton;
    };
    if (const auto detailed = savedDetailed_)
      h.detailedMessageBox = [watchdog, detailed](hooks::MessageKind kind, const QString &title,
                                                  const QString &text, const QString &details,
                                                  int buttons, int defaultButton) {
        RunWatchdog::Paused paused(watchdog);
        return detailed(kind, title, text, details, buttons, defaultButton);
      };
  }
  ~QuestionsStopTheClock() {
    hooks::windowHooks().messageBox = saved_;
    hooks::windowHooks().detailedMessageBox = savedDetailed_;
  }
  QuestionsStopTheClock(const QuestionsStopTheClock &) = delete;
  QuestionsStopTheClock &operator=(const QuestionsStopTheClock &) = delete;

private:
  decltype(hooks::WindowHooks::messageBox) saved_;
  decltype(hooks::WindowHooks::detailedMessageBox) savedDetailed_;
};

// An engine's error text with the scripting object as the script names it:
// the engine describes a native object by its class and address
// ("TrazelScript(0x5645f4a76090)"), which tells the script's author nothing.
QString scriptErrorText(const QString &error) {
  static const QRegularExpression nativeObject(
      QStringLiteral("\\b([A-Za-z_][A-Za-z0-9_:]*)\\(0x[0-9a-fA-F]+(?:, \"[^\"]*\")?\\)"));
  const QString ours = QLatin1String(TrazelScript::staticMetaObject.className());
  QString text;
  qsizetype done = 0;
  for (auto it = nativeObject.globalMatch(error); it.hasNext();) {
    const QRegularExpressionMatch match = it.next();
    const QString className = match.captured(1);
    text += error.mid(done, match.capturedStart() - done) +
            (className == ours ? QStringLiteral("trazel") : className);
    done = match.capturedEnd();
  }
  return text + error.mid(done);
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
    QuestionsStopTheClock questions(&watchdog);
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
    const QString error = scriptErrorText(result.toString());
    const int line = result.property(QStringLiteral("lineNumber")).toInt();
    QLOG_ERROR().noquote()
        << QStringLiteral("script %1 line %2: %3").arg(name).arg(line).arg(error);
    message = QStringLiteral("script %1 failed: line %2: %3").arg(name).arg(line).arg(error);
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
