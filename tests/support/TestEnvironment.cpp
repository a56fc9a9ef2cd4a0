#include "TestEnvironment.h"

#include "modes/e_clipboard.h"
#include "modes/modeRegistry.h"

#include <QDir>
#include <QFile>
#include <algorithm>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ftw.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace testsupport {

namespace {
QString &rootStorage() {
  static QString root;
  return root;
}

// The process that made the folder; children forked by a test do not own it.
pid_t ownerPid = 0;
// Ready before any signal can come: a handler may not format or allocate.
char keptOnSignal[4200];
std::size_t keptOnSignalLength = 0;

const int CAUGHT_SIGNALS[] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT, SIGTERM, SIGINT};
constexpr int CAUGHT_COUNT = sizeof(CAUGHT_SIGNALS) / sizeof(CAUGHT_SIGNALS[0]);
struct sigaction previousActions[CAUGHT_COUNT];

bool keepAlways() {
  const char *keep = std::getenv("TRAZEL_KEEP_TEST_DIRS");
  return keep && *keep && std::strcmp(keep, "0") != 0;
}

// A process ended by a signal keeps its folder (no clean-up can run safely
// here) and says where it is; then the signal takes its earlier course.
void keepOnSignal(int sig, siginfo_t *info, void *) {
  if (getpid() == ownerPid) {
    const ssize_t written = write(STDERR_FILENO, keptOnSignal, keptOnSignalLength);
    (void)written;
  }
  for (int i = 0; i < CAUGHT_COUNT; ++i)
    if (CAUGHT_SIGNALS[i] == sig)
      sigaction(sig, &previousActions[i], nullptr);
  // A fault repeats by itself on return, so the earlier handler (for example
  // a sanitizer's) sees the real one; a sent signal is sent again.
  if (info->si_code <= 0)
    raise(sig);
}

void catchEndingSignals(const std::string &root) {
  const int n =
      std::snprintf(keptOnSignal, sizeof keptOnSignal,
                    "Test process ended by a signal; its folder is kept: %s\n", root.c_str());
  keptOnSignalLength = n > 0 ? std::min(static_cast<std::size_t>(n), sizeof keptOnSignal - 1) : 0;
  for (int i = 0; i < CAUGHT_COUNT; ++i) {
    struct sigaction action {};
    action.sa_sigaction = keepOnSignal;
    action.sa_flags = SA_SIGINFO;
    sigemptyset(&action.sa_mask);
    if (sigaction(CAUGHT_SIGNALS[i], nullptr, &previousActions[i]) != 0)
      continue;
    // A signal the caller chose to ignore stays ignored.
    if (!(previousActions[i].sa_flags & SA_SIGINFO) && previousActions[i].sa_handler == SIG_IGN)
      continue;
    sigaction(CAUGHT_SIGNALS[i], &action, nullptr);
  }
}

// Tests may leave read-only folders behind; open them up before removing.
int makeRemovable(const char *path, const struct stat *st, int type, struct FTW *) {
  if (type == FTW_D || type == FTW_DNR)
    chmod(path, (st->st_mode & 07777) | S_IRWXU);
  return 0;
}

int removeEntry(const char *path, const struct stat *, int, struct FTW *) {
  std::remove(path);
  return 0;
}

// Removes the folder without following links or entering other file systems
// (a file system a test mounted and could not unmount stays, and so does
// the folder above it).
bool removeTree(const std::string &root) {
  nftw(root.c_str(), makeRemovable, 32, FTW_PHYS | FTW_MOUNT);
  nftw(root.c_str(), removeEntry, 32, FTW_DEPTH | FTW_PHYS | FTW_MOUNT);
  struct stat st;
  return lstat(root.c_str(), &st) != 0;
}

// Runs when the process ends normally, after main has returned and the
// application object is gone.
void finishProcessEnvironment() {
  if (getpid() != ownerPid)
    return;
  const std::string root = rootStorage().toStdString();
  if (root.empty())
    return;
  const bool failed = ::testing::UnitTest::GetInstance()->Failed();
  if (failed || keepAlways()) {
    std::fprintf(stderr, "Test folder kept for inspection: %s\n", root.c_str());
    return;
  }
  if (!removeTree(root))
    std::fprintf(stderr, "Test folder could not be removed completely: %s\n", root.c_str());
}
} // namespace

void finishProcess() {
  emptyClipboardNow();
}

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
  ownerPid = getpid();
  catchEndingSignals(buf);
  std::atexit(finishProcessEnvironment);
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
  // The palette modes as the window has them.
  registerModeEntries();
}

QString privateRoot() {
  return rootStorage();
}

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
  // Details come with the text, as a box's whole content.
  h.detailedMessageBox = nullptr;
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

ScriptedHooks::~ScriptedHooks() {
  hooks::windowHooks() = saved_;
}

} // namespace testsupport
