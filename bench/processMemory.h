#pragma once
// The memory of the benchmark process itself, read from /proc.
#include <QByteArray>
#include <QFile>
#include <QList>
#include <QString>

namespace processmemory {

// The resident size in KiB, or 0 when /proc cannot be read.
inline long residentKiB() {
  QFile statm(QStringLiteral("/proc/self/statm"));
  if (!statm.open(QIODevice::ReadOnly))
    return 0;
  const QList<QByteArray> fields = statm.readAll().split(' ');
  return fields.size() > 1 ? fields[1].toLong() * 4 : 0;
}

inline double residentMb() {
  return residentKiB() / 1024.0;
}

// A /proc/self/status field in KiB ("VmRSS", "VmHWM"), or -1.
inline long statusKiB(const char *field) {
  QFile status(QStringLiteral("/proc/self/status"));
  if (!status.open(QIODevice::ReadOnly))
    return -1;
  const QByteArray key = QByteArray(field) + ':';
  for (const QByteArray &line : status.readAll().split('\n'))
    if (line.startsWith(key))
      return line.mid(key.size()).trimmed().split(' ').first().toLong();
  return -1;
}

// Starts the peak resident size (VmHWM) anew from the current one.
inline bool resetPeak() {
  QFile clear(QStringLiteral("/proc/self/clear_refs"));
  return clear.open(QIODevice::WriteOnly) && clear.write("5") == 1;
}

} // namespace processmemory
