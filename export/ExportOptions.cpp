#include "export/ExportOptions.h"

#include "ui_ExportDlg.h"

ExportOptions::ExportOptions(Ui_ExportDlgForm *form) : form(form) {}
ExportOptions::~ExportOptions() = default;
void ExportOptions::initializeValues(CFigContext *doc) {
  figContext = doc;
}
void ExportOptions::setWidgetState() {}
Fig2devParameters ExportOptions::getFig2devParameters() {
  return {};
}
QString ExportOptions::getExtension() {
  return extension;
}
void ExportOptions::setExtension(const QString &ext) {
  extension = ext;
}
void ExportOptions::setBaseName(const QString &name) {
  baseName = name;
}
bool ExportOptions::doExport(const QString &, const QString &) {
  return false;
}
void ExportOptions::setExportFigureSize() {}
void ExportOptions::openTexEnvelope(bool) {}
