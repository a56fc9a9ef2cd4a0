#include "scripting/scripting.h"

#include "model/FigContext.h"
#include "model/hooks.h"
#include "model/logging.h"
#include "model/u_msg.h"
#include "modes/editorWindow.h"
#include "scripting/TrazelScript.h"
#include "scripting/nameTables.h"
#include "scripting/runWatchdog.h"
#include "scripting/scriptCalls.h"
#include "scripting/scriptChannel.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJSEngine>
#include <QPointer>
#include <QRegularExpression>
#include <QWidget>

#include <atomic>
#include <memory>
#include <optional>
#include <thread>
#include <utility>
#include <vector>

namespace {
std::atomic<int> timeLimitMs{SCRIPT_TIME_LIMIT_MS};

QString limitText(int ms) {
  return QString::number(double(ms) / 1000.0, 'g', 6);
}

// The questions a call of the script asks (the message-box hooks) stop the
// run's clock while they are open: the user's time to answer is not the
// script's. The hooks in place before come back when the object goes.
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
  const QString ours = QLatin1String(ScriptCalls::staticMetaObject.className());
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

// The current objects of the script's document and of the active one are
// none during a call: the attribute slots the script's settings reach apply
// a change to the active document's current object, and a script's
// settings must change no existing object. Both come back afterwards.
class CurrentObjectsAside {
public:
  explicit CurrentObjectsAside(CFigContext *ctx) {
    EditorWindow *window = editorWindow();
    CFigContext *active = window ? window->activeDocument() : nullptr;
    for (CFigContext *doc : {ctx, active != ctx ? active : nullptr})
      if (doc)
        saved_.push_back({doc, std::exchange(doc->curObject, nullptr)});
  }
  ~CurrentObjectsAside() {
    for (const auto &[doc, current] : saved_)
      doc->curObject = current;
  }
  CurrentObjectsAside(const CurrentObjectsAside &) = delete;
  CurrentObjectsAside &operator=(const CurrentObjectsAside &) = delete;

private:
  std::vector<std::pair<CFigContext *, FigObject *>> saved_;
};

// How a run's evaluation ended, as the engine's thread hands it over.
struct Outcome {
  bool stopped = false; // by the time limit
  bool failed = false;
  int line = 0;
  QString error;
};

// One run: the scripting object on the GUI thread, the engine on a thread
// of its own, and the channel between them.
class ScriptRun {
public:
  ScriptRun(CFigContext *ctx, QString source, QString name, QString folder,
            std::function<void()> finished);
  // Stops the run and waits for its thread; nothing is reported.
  ~ScriptRun();
  ScriptRun(const ScriptRun &) = delete;
  ScriptRun &operator=(const ScriptRun &) = delete;

  // GUI thread: starts the engine's thread; weak is this run.
  void start(const std::weak_ptr<ScriptRun> &weak);

private:
  void evaluate(const std::weak_ptr<ScriptRun> &weak); // the engine's thread
  void perform(const std::function<void()> &call);     // GUI thread, each call
  void finish(const Outcome &outcome);                 // GUI thread, once

  CFigContext *ctx_; // borrows: null once the document's window is gone
  const QString source_;
  const QString name_;
  const QString folder_; // where relative names resolve; empty: the current folder
  const int limit_;
  std::function<void()> finished_;
  QPointer<QWidget> document_;           // the window showing ctx_, when there is one
  QObject tie_;                          // receives the window's end
  std::unique_ptr<TrazelScript> script_; // owns; lives on the GUI thread
  std::shared_ptr<ScriptChannel> channel_;
  std::atomic<RunWatchdog *> watchdog_{nullptr}; // borrows: set while the engine evaluates
  bool documentClosed_ = false;
  std::thread thread_;
};

// The run under way; GUI thread only.
std::shared_ptr<ScriptRun> current;

ScriptRun::ScriptRun(CFigContext *ctx, QString source, QString name, QString folder,
                     std::function<void()> finished)
    : ctx_(ctx), source_(std::move(source)), name_(std::move(name)), folder_(std::move(folder)),
      limit_(timeLimitMs.load()), finished_(std::move(finished)),
      script_(std::make_unique<TrazelScript>(ctx)),
      channel_(std::make_shared<ScriptChannel>(
          [this](const std::function<void()> &call) { perform(call); })) {
  if (EditorWindow *window = editorWindow())
    document_ = window->documentWidget(ctx);
  // The document goes with its window: no call may reach it afterwards.
  if (document_)
    QObject::connect(document_, &QObject::destroyed, &tie_, [this] {
      ctx_ = nullptr;
      documentClosed_ = true;
      channel_->stop();
    });
}

ScriptRun::~ScriptRun() {
  channel_->stop();
  if (thread_.joinable())
    thread_.join();
}

void ScriptRun::start(const std::weak_ptr<ScriptRun> &weak) {
  thread_ = std::thread([this, weak] { evaluate(weak); });
}

void ScriptRun::evaluate(const std::weak_ptr<ScriptRun> &weak) {
  Outcome outcome;
  {
    QJSEngine engine;
    // The run keeps the object the engine sees: the engine must never
    // delete it. It goes before the engine.
    ScriptCalls calls(channel_.get(), script_.get());
    QJSEngine::setObjectOwnership(&calls, QJSEngine::CppOwnership);
    engine.globalObject().setProperty(QStringLiteral("trazel"), engine.newQObject(&calls));
    channel_->setEngine(&engine);
    QJSValue result;
    {
      RunWatchdog watchdog(&engine, limit_);
      watchdog_.store(&watchdog);
      result = engine.evaluate(source_, name_, 1);
      // The calls the script queued are part of its run.
      channel_->flush();
      watchdog_.store(nullptr);
      // A limit passing just as the script ended interrupts nothing.
      outcome.stopped = watchdog.fired() && result.isError();
    }
    channel_->setEngine(nullptr);
    if (result.isError()) {
      outcome.failed = true;
      outcome.error = scriptErrorText(result.toString());
      outcome.line = result.property(QStringLiteral("lineNumber")).toInt();
    }
  }
  // A run dropped meanwhile (the program ends) reports nothing.
  QMetaObject::invokeMethod(
      QCoreApplication::instance(),
      [weak, outcome] {
        if (const std::shared_ptr<ScriptRun> run = weak.lock())
          run->finish(outcome);
      },
      Qt::QueuedConnection);
}

void ScriptRun::perform(const std::function<void()> &call) {
  if (!ctx_)
    return;
  QuestionsStopTheClock questions(watchdog_.load());
  // The program's current folder is the script's only while its call runs.
  std::optional<CurrentFolder> folder;
  if (!folder_.isEmpty()) {
    folder.emplace();
    QDir::setCurrent(folder_);
  }
  CurrentObjectsAside aside(ctx_);
  call();
}

void ScriptRun::finish(const Outcome &outcome) {
  if (thread_.joinable())
    thread_.join();
  QString message;
  if (documentClosed_) {
    const QString reason = QStringLiteral("its document was closed");
    QLOG_ERROR().noquote() << QStringLiteral("script %1 stopped: %2").arg(name_, reason);
    message = QStringLiteral("script %1 failed: %2").arg(name_, reason);
  } else if (outcome.stopped) {
    const QString reason = QStringLiteral("stopped after %1 s").arg(limitText(limit_));
    QLOG_ERROR().noquote() << QStringLiteral("script %1 %2").arg(name_, reason);
    message = QStringLiteral("script %1 failed: %2").arg(name_, reason);
  } else if (outcome.failed) {
    QLOG_ERROR().noquote()
        << QStringLiteral("script %1 line %2: %3").arg(name_).arg(outcome.line).arg(outcome.error);
    message = QStringLiteral("script %1 failed: line %2: %3")
                  .arg(name_)
                  .arg(outcome.line)
                  .arg(outcome.error);
  } else {
    message = QStringLiteral("script %1 executed.").arg(name_);
  }
  if (ctx_)
    hooks::redisplayCanvas(ctx_);
  put_msg(message.toUtf8().constData());
  if (script_->userColorsAdded)
    if (EditorWindow *window = editorWindow())
      window->refreshUserColorBoxes();
  QLOG_INFO().noquote() << message;
  script_.reset();
  // The next run may start from here on, also from finished_.
  const std::function<void()> finished = std::move(finished_);
  if (current.get() == this)
    current.reset();
  if (finished)
    finished();
}

bool startRun(CFigContext *ctx, const QString &source, const QString &name, const QString &folder,
              std::function<void()> finished) {
  if (current) {
    const QString message =
        QStringLiteral("script %1 not run: another script is still running.").arg(name);
    QLOG_WARN().noquote() << message;
    put_msg(message.toUtf8().constData());
    return false;
  }
  current = std::make_shared<ScriptRun>(ctx, source, name, folder, std::move(finished));
  current->start(current);
  return true;
}
} // namespace

void initScripting() {
  fillScriptNameTables();
}

void shutdownScripting() {
  current.reset();
}

int setScriptTimeLimit(int milliseconds) {
  return timeLimitMs.exchange(milliseconds);
}

bool executeScript(CFigContext *ctx, const QString &source, const QString &name,
                   std::function<void()> finished) {
  if (!ctx)
    return false;
  return startRun(ctx, source, name, QString(), std::move(finished));
}

bool executeScriptFile(CFigContext *ctx, const QString &path, std::function<void()> finished) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) {
    QLOG_INFO().noquote() << QStringLiteral("Could not open script file ") + path;
    return false;
  }
  const QString source = QString::fromUtf8(file.readAll());
  file.close();
  if (!ctx)
    return false;
  return startRun(ctx, source, path, QFileInfo(path).absolutePath(), std::move(finished));
}

bool scriptRunning() {
  return current != nullptr;
}
