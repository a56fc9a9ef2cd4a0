#include "export/ExportOptions.h"

#include "ui_ExportDlg.h"

const char *const colorNames[32] = {
    "Black",  "Blue",   "Green",  "Cyan",     "Red",    "Magenta",  "Yellow",   "White",
    "Blue4",  "Blue3",  "Blue2",  "SkyBlue1", "Green4", "Green3",   "Green2",   "Cyan4",
    "Cyan3",  "Cyan2",  "Red4",   "Red3",     "Red2",   "Magenta4", "Magenta3", "Magenta2",
    "Brown4", "Brown3", "Brown2", "Pink4",    "Pink3",  "Pink2",    "Pink",     "Gold"};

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
