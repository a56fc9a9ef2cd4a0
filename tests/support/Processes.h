#pragma once
// Questions tests ask about the machine's programs and processes.

#include <QFileInfo>
#include <QStandardPaths>
#include <QString>

#include <csignal>
#include <initializer_list>

namespace testsupport {

// Every one of the programs is on the PATH.
inline bool haveTools(std::initializer_list<const char *> tools) {
  for (const char *tool : tools)
    if (QStandardPaths::findExecutable(QString::fromLatin1(tool)).isEmpty())
      return false;
  return true;
}

// The LaTeX preview chain.
inline bool haveLatexTools() {
  return haveTools({"latex", "dvips", "gs"});
}

// The process still runs (or is a zombie not yet collected).
inline bool processAlive(qint64 pid) {
  return pid > 0 && QFileInfo::exists(QStringLiteral("/proc/%1").arg(pid)) &&
         ::kill(static_cast<pid_t>(pid), 0) == 0;
}

} // namespace testsupport
