#pragma once
// Shared test fixture: every test process runs with its own settings and data
// folders and the offscreen platform; the window hooks answer from a script.

#include "model/hooks.h"

#include <QString>
#include <QStringList>
#include <deque>
#include <gtest/gtest.h>
#include <ostream>

// Readable QString values in failure messages.
QT_BEGIN_NAMESPACE
inline void PrintTo(const QString &text, std::ostream *os) {
  *os << '"' << text.toStdString() << '"';
}
QT_END_NAMESPACE

namespace testsupport {

// Gives the process private XDG folders and the offscreen platform. Called by
// the test mains before the application object exists. The folder holding
// them goes away when the process ends, unless a test failed or the process
// was ended by a signal: then it stays and its path is printed.
// TRAZEL_KEEP_TEST_DIRS=1 keeps it always.
void prepareProcessEnvironment();

// Frees what the program frees at its end and tests leave to the event loop
// (a large clipboard is freed in slices). Called by the test mains once the
// tests have run, while the application object still exists.
void finishProcess();

// Where this process keeps its private files (settings, data, temporaries).
QString privateRoot();

// Records what the core tells the window and answers its questions from a
// queue (the default button when the queue is empty).
class ScriptedHooks {
public:
  ScriptedHooks();
  ~ScriptedHooks();

  QStringList statusMessages;
  QStringList messageTexts;
  int layersChangedCalls = 0;
  int modifiedCalls = 0;
  std::deque<int> answers;

private:
  hooks::WindowHooks saved_;
};

// A test case whose hooks are scripted for its duration.
class HookedTest : public ::testing::Test {
protected:
  ScriptedHooks hooks;
};

// A temporary file path unique to this process.
QString tempPath(const QString &name);
// Writes text (Latin-1 bytes as given) to a file; returns false on failure.
bool writeFile(const QString &path, const QByteArray &bytes);
QByteArray readFile(const QString &path);

} // namespace testsupport
