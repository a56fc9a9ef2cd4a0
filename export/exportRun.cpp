#include "export/exportRun.h"

#include <QTemporaryDir>

ExportRun::ExportRun() = default;
ExportRun::~ExportRun() = default;
bool ExportRun::ready() {
  return false;
}
QString ExportRun::folder() const {
  return dir_ ? dir_->path() : QString();
}
QString ExportRun::path(const QString &name) const {
  return folder() + QLatin1Char('/') + name;
}
QString ExportRun::fig2devInput(const QString &, const QString &) {
  return QString();
}
bool ExportRun::runFig2dev(const QStringList &) {
  return false;
}
bool ExportRun::runProgram(const QString &, const QStringList &) {
  return false;
}
bool ExportRun::deliver(const QString &, const QString &) {
  return false;
}
void ExportRun::fail(const QString &) {}
