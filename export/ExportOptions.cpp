/*
 * Turns the shared widgets into the general fig2dev options and runs the export that needs just
 * one program. Binding a document loads its magnification and discards the old bounds; from then
 * on the widgets' values and enabled states decide which options appear. The drawing's bounds feed
 * both the size label and the page fit, and are taken from the object itself, from a cache shared
 * through a static pointer, or from a fresh measurement. An export builds the parameters, prepares
 * the input, runs fig2dev and delivers the result, stopping at the first step that fails.
 */
#include "export/ExportOptions.h"

#include "export/GenericTextEditDlg.h"
#include "export/exportRun.h"
#include "fig/paper.h"
#include "model/FigContext.h"
#include "model/listBounds.h"
#include "model/settings.h"
#include "render/colorFunctions.h"
#include "render/globals.h"
#include "ui_ExportDlg.h"

#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QPixmap>

#include <algorithm>
#include <cmath>

namespace {

constexpr int MAGNIFICATION_BOX_MAX = 10000;
// The shade of each standard colour its swatch shows.
constexpr int SWATCH_SHADE = 20;
constexpr int SHADES_PER_COLOUR = 41;

// Numbers on the parameter line and in the figure-size label: up to six
// significant digits, no trailing zeros.
QString generalNumber(double value) {
  return QString::number(value, 'g', 6);
}

void fillBackgroundList(QComboBox *combo) {
  // The row data, not the text, identifies the choice: colour rows have no text, and -1 here falls
  // outside the colour range, so no "-g" results.
  combo->addItem(QStringLiteral("none"), -1);
  const QSize size = combo->iconSize();
  for (int colour = 0; colour < STANDARD_COLOR_COUNT; ++colour) {
    // Each colour owns 41 consecutive entries, so colour 2 is found at 2 * 41 + 20 = 102.
    const unsigned int rgb = fill_colors[colour * SHADES_PER_COLOUR + SWATCH_SHADE];
    QPixmap swatch(size);
    swatch.fill(QColor((rgb >> 16) & 0xFF, (rgb >> 8) & 0xFF, rgb & 0xFF));
    combo->addItem(QIcon(swatch), QString(), colour);
  }
}

} // namespace

int magnificationBoxValue(double percent) {
  // Written as a negation so that NaN ends here as well.
  if (!(percent > 0.0))
    return 0;
  // Capped before the cast, because converting a double too large for int is undefined. Below the
  // cap the fraction is dropped: 99.9 shows as 99.
  if (percent >= MAGNIFICATION_BOX_MAX)
    return MAGNIFICATION_BOX_MAX;
  return static_cast<int>(std::trunc(percent));
}

double figFileMagnification(const QString &path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly))
    return 100.0;
  if (!file.readLine(64).startsWith("#FIG 3.2"))
    return 100.0;
  // Orientation, justification, units and paper come first; comment lines
  // may stand between them.
  int dataLine = 0;
  // The limit on lines read ends the search in a file that has little but comments.
  for (int read = 0; read < 10000 && !file.atEnd(); ++read) {
    const QByteArray line = file.readLine(4096).trimmed();
    if (line.isEmpty() || line.startsWith('#'))
      continue;
    // The magnification is the fifth data line: after "Landscape", "Center", "Inches" and
    // "Letter", a line "62.5" returns 62.5. Text that is no number there gives 100.
    if (++dataLine < 5)
      continue;
    bool ok = false;
    const double value = line.toDouble(&ok);
    return ok ? value : 100.0;
  }
  return 100.0;
}

// Keeps the cache that was active before, so these objects can be nested as long as they end in
// reverse order, which local variables do.
ExportOptions::SharedBounds::SharedBounds(FigureBoundsCache *cache) : previous_(sharedBounds) {
  sharedBounds = cache;
}

ExportOptions::SharedBounds::~SharedBounds() {
  sharedBounds = previous_;
}

ExportOptions::ExportOptions(Ui_ExportDlgForm *form) : form(form) {
  // The list is the shared form's: the first object fills it.
  if (form->cbBackground->count() == 0)
    fillBackgroundList(form->cbBackground);
}

ExportOptions::~ExportOptions() = default;

void ExportOptions::initializeValues(CFigContext *doc) {
  figContext = doc;
  // Reset before the box is set: its signal can ask for the parameters at once, and those would
  // otherwise use the previous document's bounds.
  boundsMeasured = false;
  // Without a document the widgets keep what they show.
  if (!doc)
    return;
  form->magnification->setValue(magnificationBoxValue(doc->magnification));
  setExportFigureSize();
}

// The form is shared, so whatever the previous format disabled would stay disabled without this.
// An override has to call it before disabling its own.
void ExportOptions::setWidgetState() {
  for (QWidget *w :
       {static_cast<QWidget *>(form->magnification), static_cast<QWidget *>(form->btFitToPage),
        static_cast<QWidget *>(form->rbExportAll), static_cast<QWidget *>(form->rbExportOnlyActive),
        static_cast<QWidget *>(form->borderWidth), static_cast<QWidget *>(form->cbBackground),
        static_cast<QWidget *>(form->cbGridMinor), static_cast<QWidget *>(form->cbGridMajor),
        static_cast<QWidget *>(form->cbGridUnit)})
    w->setEnabled(true);
}

double ExportOptions::exportMagnification() const {
  const int box = form->magnification->value();
  // The box shows limits for values outside its range, so equality alone is not enough: a stored
  // 20000 shows as 10000, and then the box's 10000 is used.
  if (figContext && box == magnificationBoxValue(figContext->magnification) &&
      figContext->magnification >= 0.0f && figContext->magnification <= MAGNIFICATION_BOX_MAX)
    return figContext->magnification;
  return box;
}

Fig2devParameters ExportOptions::getFig2devParameters() {
  Fig2devParameters p;
  if (magnificationAllowed && form->magnification->isEnabled()) {
    // Without "-m" fig2dev takes the file's own magnification.
    const double m = exportMagnification();
    // fig2dev takes a factor, so 62.5 percent becomes "-m 0.625". At 100 percent the option is
    // left out only if the file also states 100.
    if (needsMagnificationOption(m))
      p.add(QStringLiteral("-m"), generalNumber(m / 100.0));
  }
  // A side effect callers rely on: each rebuild of the parameters also brings the size label up to
  // date.
  setExportFigureSize();
  if (form->borderWidth->isEnabled() && form->borderWidth->value() != 0)
    p.add(QStringLiteral("-b"), QString::number(form->borderWidth->value()));

  // Row 0 of either list means no such grid. Minor "1", major "5" and unit "mm" join to "1:5mm"; a
  // major grid alone gives ":5mm", where the colon marks it as major.
  QString grid;
  if (form->cbGridMinor->isEnabled() && form->cbGridMinor->currentIndex() > 0)
    grid = form->cbGridMinor->currentText();
  if (form->cbGridMajor->isEnabled() && form->cbGridMajor->currentIndex() > 0)
    grid += QLatin1Char(':') + form->cbGridMajor->currentText();
  if (!grid.isEmpty())
    p.add(QStringLiteral("-G"), grid + form->cbGridUnit->currentText());

  if (form->cbBackground->isEnabled() && bgColourAllowed) {
    bool ok = false;
    const int colour = form->cbBackground->currentData().toInt(&ok);
    if (ok && colour >= 0 && colour < STANDARD_COLOR_COUNT)
      p.add(QStringLiteral("-g"), QString::fromLatin1(colorNames[colour][0]));
  }

  if (form->rbExportOnlyActive->isEnabled() && form->rbExportOnlyActive->isChecked()) {
    if (!figContext)
      return p;
    QString depths = QStringLiteral("+");
    bool first = true;
    for (int d = 0; d < FIG_DEPTH_COUNT; ++d) {
      // Lists just the depths that hold objects and are active: with 3 and 7 the value is "+3,7".
      if (figContext->depthCounts[d] <= 0 || !figContext->activeLayers[d])
        continue;
      if (!first)
        depths += QLatin1Char(',');
      depths += QString::number(d);
      first = false;
    }
    p.add(QStringLiteral("-D"), depths);
  }
  // No "-E": fig2dev has no general encoding option; the run hands it a
  // file in the encoding its driver reads instead.
  return p;
}

const FigureBox &ExportOptions::figureBounds() {
  if (boundsMeasured || !figContext)
    return bounds;
  // The static pointer may belong to a dialog with another document, whose bounds would be wrong
  // here.
  FigureBoundsCache *shared =
      sharedBounds && sharedBounds->doc == figContext ? sharedBounds : nullptr;
  if (shared && shared->measured) {
    bounds = shared->box;
  } else {
    objectlist_bound(figContext, &figContext->drawing.objects, &bounds.xmin, &bounds.ymin,
                     &bounds.xmax, &bounds.ymax, false, true, true);
    if (shared) {
      // Stored for the other objects bound to the same document, which then copy the box.
      shared->box = bounds;
      shared->measured = true;
    }
  }
  boundsMeasured = true;
  return bounds;
}

void ExportOptions::setExportFigureSize() {
  if (!figContext)
    return;
  const FigureBox &box = figureBounds();
  const bool metric = figContext->metric;
  const QString unit = metric ? QStringLiteral("cm") : QStringLiteral("in");
  // Fig units per centimetre (1200 / 2.54) or per inch. A drawing 2400 units wide at 50 percent is
  // 2400 / 1200 * 50 / 100 = 1 inch.
  const double divisor = metric ? 472.440944 : 1200.0;
  const double m = exportMagnification();
  // Converted before subtracting, so far apart coordinates cannot overflow an integer.
  const double width = (double(box.xmax) - double(box.xmin)) / divisor * m / 100.0;
  const double height = (double(box.ymax) - double(box.ymin)) / divisor * m / 100.0;
  form->lbFigureSize->setText(generalNumber(width) + unit + QStringLiteral(" x ") +
                              generalNumber(height) + unit);
}

int ExportOptions::fitMagnification(int paperIndex) {
  if (!figContext)
    return -1;
  if (paperIndex < 0 || paperIndex >= PAPER_SIZE_COUNT)
    paperIndex = figContext->paperIndex;
  return fitToPageMagnification(figureBounds(), paperIndex, figContext->landscape);
}

TexRouteRequest ExportOptions::texRouteBase(TexRouteOutput output, const QString &figFile,
                                            const QString &exportFile) {
  TexRouteRequest request;
  request.output = output;
  request.figFile = figFile;
  request.exportFile = exportFile;
  // Named with its class to bypass the format's override: the route wants the general part alone,
  // without the format's "-L" and own options.
  request.general = ExportOptions::getFig2devParameters();
  request.fontBase72 = gridPreferences.fontBase72dpi;
  if (figContext) {
    request.paperIndex = figContext->paperIndex;
    request.landscape = figContext->landscape;
  }
  return request;
}

void ExportOptions::addPreviewOption(Fig2devParameters &p, int previewRow) {
  switch (previewRow) {
  case 1:
    p.add(QStringLiteral("-A"));
    break;
  case 2:
    p.add(QStringLiteral("-T"));
    break;
  case 3:
    p.add(QStringLiteral("-C"), QStringLiteral("foo"));
    break;
  // Row 0, and -1 for an empty selection, add no switch.
  default:
    break;
  }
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

bool ExportOptions::doExport(const QString &figFile, const QString &exportFile) {
  QApplication::setOverrideCursor(Qt::WaitCursor);
  // A local object gives the cursor back on each of the returns below.
  struct RestoreCursor {
    ~RestoreCursor() { QApplication::restoreOverrideCursor(); }
  } restoreCursor;

  // A virtual call, so a format that keeps this export still supplies its own language and
  // options.
  const Fig2devParameters params = getFig2devParameters();
  ExportRun run;
  if (!run.ready())
    return false;
  // Without "-L" the file's suffix stands in: "plot.eps" counts as "eps" when the input is
  // prepared.
  QString language = params.language();
  if (language.isEmpty())
    language = QFileInfo(exportFile).suffix();
  // The TeX text drivers read their texts in the encoding their "-E" names.
  const QString input = run.fig2devInput(figFile, language, params.arguments());
  if (input.isEmpty())
    return false;
  QString output = run.path(QFileInfo(exportFile).fileName());
  // An export named like the converter's input copy must not overwrite it.
  if (output == input)
    output = run.path(QStringLiteral("export-") + QFileInfo(exportFile).fileName());
  // The options come first, then input and output. deliver runs only after fig2dev succeeded, so a
  // failed conversion does not get as far as exportFile.
  return run.runFig2dev(params.arguments() + QStringList{input, output}) &&
         run.deliver(output, exportFile);
}

void ExportOptions::openTexEnvelope(bool) {
  GenericTextEditDlg dialog(nullptr);
  dialog.setText(exportPreferences.exportTexDocumentFrame);
  dialog.setModal(true);
  dialog.show();
  // The preference is shared by the formats and changes only on acceptance; cancelling discards
  // the edited text.
  if (dialog.exec() == QDialog::Accepted)
    exportPreferences.exportTexDocumentFrame = dialog.getText();
}
