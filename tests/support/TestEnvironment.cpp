#include "TestEnvironment.h"

#include <QDir>
#include <QFile>
#include <cstdlib>
#include <string>
#include <unistd.h>

namespace testsupport {

namespace {
QString &rootStorage() {
  static QString root;
  return root;
}
} // namespace

void prepareProcessEnvironment() {
  std::string base = "/tmp/trazel-test-XXXXXX";
  if (const char *tmp = std::getenv("TMPDIR"))
    base = std::string(tmp) + "/trazel-test-XXXXXX";
  std::string buf = base;
  if (!mkdtemp(buf.data())) {
    std::perror("mkdtemp");
    std::abort();
  }
  rootStorage() = QString::fromStdString(buf);
  const std::string config = buf + "/config", data = buf + "/data", cache = buf + "/cache",
                    runtime = buf + "/runtime", tmpdir = buf + "/tmp";
  for (const std::string &d : {config, data, cache, runtime, tmpdir})
    QDir().mkpath(QString::fromStdString(d));
  chmod(runtime.c_str(), 0700);
  setenv("XDG_CONFIG_HOME", config.c_str(), 1);
  setenv("XDG_DATA_HOME", data.c_str(), 1);
  setenv("XDG_CACHE_HOME", cache.c_str(), 1);
  setenv("XDG_RUNTIME_DIR", runtime.c_str(), 1);
  setenv("TMPDIR", tmpdir.c_str(), 1);
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
}

QString privateRoot() { return rootStorage(); }

QString tempPath(const QString &name) {
  QDir().mkpath(privateRoot() + "/files");
  return privateRoot() + "/files/" + name;
}

bool writeFile(const QString &path, const QByteArray &bytes) {
  QFile f(path);
  if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
    return false;
  return f.write(bytes) == bytes.size();
}

QByteArray readFile(const QString &path) {
  QFile f(path);
  if (!f.open(QIODevice::ReadOnly))
    return {};
  return f.readAll();
}

ScriptedHooks::ScriptedHooks() : saved_(hooks::windowHooks()) {
  hooks::WindowHooks &h = hooks::windowHooks();
  h.showStatus = [this](const QString &text, int) { statusMessages << text; };
  h.layersChanged = [this](CFigContext *) { ++layersChangedCalls; };
  h.setWindowModified = [this](CFigContext *, bool) { ++modifiedCalls; };
  h.messageBox = [this](hooks::MessageKind, const QString &, const QString &text, int,
                        int defaultButton) {
    messageTexts << text;
    if (answers.empty())
      return defaultButton;
    int a = answers.front();
    answers.pop_front();
    return a;
  };
}

ScriptedHooks::~ScriptedHooks() { hooks::windowHooks() = saved_; }

} // namespace testsupport
