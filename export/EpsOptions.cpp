/*
 * Turns the choices on the dialog's EPS page into an export, by fig2dev alone or through the LaTeX
 * route when that box is checked. Binding a document fills the bounding box size from the figure's
 * extent, in the document's own unit. getFig2devParameters later reads the fields back and builds
 * the options from them. The LaTeX box and the bounding box buttons together decide which fields
 * can be edited.
 */
#include "export/EpsOptions.h"

#include "fig/externalPrograms.h"
#include "model/FigContext.h"
#include "model/settings.h"
#include "ui_ExportDlg.h"

namespace {
// FIG units per document unit.
constexpr double FIG_UNITS_PER_CM = 472.440944;
// The centimetre value above is this one divided by 2.54, so the two must change together.
constexpr double FIG_UNITS_PER_INCH = 1200.0;

// Gives up to six significant digits without trailing zeros, so 12.50 becomes "12.5".
// QString::number writes a decimal point whatever the user's locale, where the field's own text
// could hold a comma.
QString boxValue(const QDoubleSpinBox *field) {
  return QString::number(field->value(), 'g', 6);
}
} // namespace

EpsOptions::EpsOptions(Ui_ExportDlgForm *form) : ExportOptions(form) {
  connect(form->epsOpenTexEnvelope, &QPushButton::clicked, this, &ExportOptions::openTexEnvelope);
  connect(form->epsUseLatex, &QCheckBox::stateChanged, this, &EpsOptions::setWidgetState);
  // The dialog refreshes the parameter line on a click; the fields must
  // follow a change made any other way too.
  for (QRadioButton *button : {form->rbBoundingBox1, form->rbBoundingBox2, form->rbBoundingBox3})
    connect(button, &QRadioButton::toggled, this, &EpsOptions::updateBoundingBoxFields);
  updateBoundingBoxFields();
}

// A null doc still reaches the base class, but the unit labels and the size fields then keep what
// they showed. With a document, the width and height are overwritten on each call, while the X0
// and Y0 fields are left alone.
void EpsOptions::initializeValues(CFigContext *doc) {
  ExportOptions::initializeValues(doc);
  if (!doc)
    return;
  const QString unit = doc->metric ? QStringLiteral("cm") : QStringLiteral("inch");
  form->lbBoundindBoxUnit1->setText(unit);
  form->lbBoundindBoxUnit2->setText(unit);

  const FigureBox &box = figureBounds();
  const double perUnit = doc->metric ? FIG_UNITS_PER_CM : FIG_UNITS_PER_INCH;
  const double scale = exportMagnification() / 100.0;
  // The size is the one after magnification: a figure 4800 units wide at 50 percent gives 4800 /
  // 1200 * 0.5 = 2 inches, or 5.08 in a metric document. The corners are converted to double
  // first, so the subtraction is not done in integers.
  form->boundingBoxWX->setValue((double(box.xmax) - double(box.xmin)) / perUnit * scale);
  form->boundingBoxWY->setValue((double(box.ymax) - double(box.ymin)) / perUnit * scale);
}

void EpsOptions::setWidgetState() {
  ExportOptions::setWidgetState();
  // fig2dev's eps driver takes every general option; nothing to disable.
  const bool enabled = !form->epsUseLatex->isChecked();
  for (QWidget *w : std::initializer_list<QWidget *>{
           form->cbEpsPreview, form->epsGrayscale, form->epsTitle, form->rbBoundingBox1,
           form->rbBoundingBox2, form->rbBoundingBox3, form->epsAnonymous})
    w->setEnabled(enabled);
  // Comes last because the four number fields depend on the bounding box choice as well as on the
  // LaTeX box, so they cannot simply share the loop's flag.
  updateBoundingBoxFields();
}

// The number fields are open only when fig2dev draws the file and a button other than the first is
// chosen, since the first one sends no box at all.
void EpsOptions::updateBoundingBoxFields() {
  const bool enabled = !form->epsUseLatex->isChecked() && !form->rbBoundingBox1->isChecked();
  for (QDoubleSpinBox *field :
       {form->boundingBoxX0, form->boundingBoxY0, form->boundingBoxWX, form->boundingBoxWY})
    field->setEnabled(enabled);
}

Fig2devParameters EpsOptions::getFig2devParameters() {
  Fig2devParameters p;
  if (!figContext)
    return p;
  // The general options go in first and the language is set after them; without a bound document
  // the list stays empty.
  p.append(ExportOptions::getFig2devParameters());
  p.setLanguage(QStringLiteral("eps"));
  if (gridPreferences.fontBase72dpi)
    p.add(QStringLiteral("-F"));
  addPreviewOption(p, form->cbEpsPreview->currentIndex());
  if (form->epsGrayscale->isChecked())
    p.add(QStringLiteral("-N"));
  if (!form->epsTitle->text().isEmpty())
    p.add(QStringLiteral("-n"), form->epsTitle->text());
  updateBoundingBoxFields();
  if (!form->rbBoundingBox1->isChecked()) {
    // fig2dev reads one argument "Wx Wy X0 Y0"; a width of 0 means the
    // figure's own.
    const QString box = boxValue(form->boundingBoxWX) + QLatin1Char(' ') +
                        boxValue(form->boundingBoxWY) + QLatin1Char(' ') +
                        boxValue(form->boundingBoxX0) + QLatin1Char(' ') +
                        boxValue(form->boundingBoxY0);
    // The four numbers travel as a single argument, so the blanks between them must survive: width
    // 5, height 3.5 and a zero origin give "5 3.5 0 0". The second button sends it as "-B",
    // otherwise it goes out as "-R".
    p.add(form->rbBoundingBox2->isChecked() ? QStringLiteral("-B") : QStringLiteral("-R"), box);
  }
  if (form->epsAnonymous->isChecked())
    p.add(QStringLiteral("-a"));
  return p;
}

QString EpsOptions::getExtension() {
  return QStringLiteral("eps");
}

bool EpsOptions::doExport(const QString &figFile, const QString &exportFile) {
  const bool written = form->epsUseLatex->isChecked()
                           ? doExportUsingLatex(figFile, exportFile)
                           : ExportOptions::doExport(figFile, exportFile);
  // The viewer opens only once the file has been written, by either route, and whether it starts
  // does not change the result reported to the caller.
  if (written && form->epsOpenInViewer->isChecked())
    showPostscript(exportFile);
  return written;
}

// Unlike the bitmap export, this sets no device or resolution; the Eps output kind passed to
// texRouteBase is all that is chosen here.
TexRouteRequest EpsOptions::texRouteRequest(const QString &figFile, const QString &exportFile) {
  return texRouteBase(TexRouteOutput::Eps, figFile, exportFile);
}

bool EpsOptions::doExportUsingLatex(const QString &figFile, const QString &exportFile) {
  return runTexRoute(texRouteRequest(figFile, exportFile));
}
