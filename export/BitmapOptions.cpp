/*
 * Turns the choices on the dialog's bitmap page into an export. The position of the checked format
 * button picks a row of one table, and the fig2dev parameters, the file extension and the
 * GhostScript device are all looked up from that row. doExport then takes the LaTeX route or the
 * plain fig2dev run, depending on the open tab. Apart from the button list, the choices stay in
 * the form's widgets and are read afresh on each call.
 */
#include "export/BitmapOptions.h"

#include "model/FigContext.h"
#include "model/settings.h"
#include "ui_ExportDlg.h"

namespace {
struct FormatEntry {
  const char *name;
  const char *language;  // fig2dev's output language
  const char *extension; // the export file's suffix
  const char *gsDevice;  // GhostScript's device; empty when it has none
};
// "ppmraw", not "ppm": GhostScript's "ppm" writes the plain-text variant
// (P3), several times larger than the binary one fig2dev writes.
// In the order the selection is looked up (GIF first).
constexpr FormatEntry formatTable[] = {
    {"gif", "gif", "gif", ""},       {"jpeg", "jpeg", "jpeg", "jpeg"},
    {"pcx", "pcx", "pcx", "pcx24b"}, {"png", "png", "png", "png16m"},
    {"ppm", "ppm", "ppm", "ppmraw"}, {"tiff", "tiff", "tiff", "tiff24nc"},
    {"xbm", "xbm", "xbm", ""},       {"xpm", "xpm", "xpm", ""},
};

// A linear search by exact name. Null comes back for an unknown name and for the empty one
// selectedImageFormat gives when no button is checked, so callers test the result before using it.
const FormatEntry *formatEntry(const QString &name) {
  for (const FormatEntry &entry : formatTable)
    if (name == QLatin1String(entry.name))
      return &entry;
  return nullptr;
}
} // namespace

BitmapOptions::BitmapOptions(Ui_ExportDlgForm *form) : ExportOptions(form) {
  // selectedImageFormat uses a button's index here as the row in formatTable: index 3 is rbPng and
  // row 3 is "png". A format added to one must be added to the other at the same place.
  formatButtons_ = {form->rbGif, form->rbJpeg, form->rbPcx, form->rbPng,
                    form->rbPpm, form->rbTiff, form->rbXbm, form->rbXpm};
  connect(form->bitmapOpenTexEnvelope, &QPushButton::clicked, this,
          &ExportOptions::openTexEnvelope);
  connect(form->tabBitmapRendering, &QTabWidget::currentChanged, this,
          &BitmapOptions::setWidgetState);
  // The dialog refreshes the parameter line on a click; the fields must
  // follow a change made any other way too.
  for (QRadioButton *button : formatButtons_)
    connect(button, &QRadioButton::toggled, this, &BitmapOptions::updateFormatFields);
  // Runs after the button list is filled: with an empty list no format would be found, and an open
  // LaTeX tab would replace the user's choice by PNG.
  setWidgetState();
}

QString BitmapOptions::selectedImageFormat() const {
  for (int i = 0; i < formatButtons_.size(); ++i)
    if (formatButtons_.at(i)->isChecked())
      return QString::fromLatin1(formatTable[i].name);
  return QString();
}

QString BitmapOptions::gsDevice(const QString &format) {
  const FormatEntry *entry = formatEntry(format);
  return entry ? QString::fromLatin1(entry->gsDevice) : QString();
}

// Depends on the LaTeX tab being the first page of the tab widget; reordering the pages in the
// form would swap the two routes.
bool BitmapOptions::latexRendering() const {
  return form->tabBitmapRendering->currentIndex() == 0;
}

void BitmapOptions::setWidgetState() {
  ExportOptions::setWidgetState();
  // fig2dev's bitmap drivers and the LaTeX route take every general option;
  // nothing to disable.
  const bool latex = latexRendering();
  // The device is empty both for a fig2dev-only format, such as GIF, and for no selection at all;
  // either way PNG is taken. setChecked emits toggled but not clicked, so clicked is emitted by
  // hand for listeners that wait for a click.
  if (latex && gsDevice(selectedImageFormat()).isEmpty()) {
    form->rbPng->setChecked(true);
    emit form->rbPng->clicked(true);
  }
  // These are the formats with an empty gsDevice in the table; the two must agree. Disabling comes
  // after the switch to PNG, so the checked button is not left disabled.
  for (QRadioButton *button : {form->rbGif, form->rbXbm, form->rbXpm})
    button->setEnabled(!latex);
  updateFormatFields();
}

void BitmapOptions::updateFormatFields() {
  form->transpCol->setEnabled(form->rbGif->isChecked());
  form->jpegQuality->setEnabled(form->rbJpeg->isChecked());
}

Fig2devParameters BitmapOptions::getFig2devParameters() {
  Fig2devParameters p;
  if (!figContext)
    return p;
  updateFormatFields();
  const FormatEntry *entry = formatEntry(selectedImageFormat());
  if (!entry)
    return p;
  p.append(ExportOptions::getFig2devParameters());
  p.setLanguage(QString::fromLatin1(entry->language));
  if (gridPreferences.fontBase72dpi)
    p.add(QStringLiteral("-F"));
  // Index 1 gives "-S 2" and index 2 gives "-S 4"; at any other index, including -1 for no entry,
  // the option is left out.
  switch (form->cbSmoothFactor->currentIndex()) {
  case 1:
    p.add(QStringLiteral("-S"), QStringLiteral("2"));
    break;
  case 2:
    p.add(QStringLiteral("-S"), QStringLiteral("4"));
    break;
  default:
    break;
  }
  if (form->bmGrayscale->isChecked())
    p.add(QStringLiteral("-N"));
  if (form->rbGif->isChecked() && !form->transpCol->text().isEmpty())
    p.add(QStringLiteral("-t"), form->transpCol->text());
  // A quality of 75 adds nothing to the command, while 80 adds "-q 80".
  if (form->rbJpeg->isChecked() && form->jpegQuality->value() != 75)
    p.add(QStringLiteral("-q"), QString::number(form->jpegQuality->value()));
  return p;
}

QString BitmapOptions::getExtension() {
  const FormatEntry *entry = formatEntry(selectedImageFormat());
  return entry ? QString::fromLatin1(entry->extension) : QString();
}

bool BitmapOptions::doExport(const QString &figFile, const QString &exportFile) {
  if (latexRendering())
    return doExportUsingLatex(figFile, exportFile);
  return ExportOptions::doExport(figFile, exportFile);
}

TexRouteRequest BitmapOptions::texRouteRequest(const QString &figFile, const QString &exportFile) {
  TexRouteRequest request = texRouteBase(TexRouteOutput::Bitmap, figFile, exportFile);
  request.gsDevice = gsDevice(selectedImageFormat());
  // toInt gives 0 for text that is not a plain whole number, so the entries of the resolution box
  // must be bare digits, without a unit.
  request.resolution = form->cbGsDpi->currentText().toInt();
  return request;
}

bool BitmapOptions::doExportUsingLatex(const QString &figFile, const QString &exportFile) {
  return runTexRoute(texRouteRequest(figFile, exportFile));
}
