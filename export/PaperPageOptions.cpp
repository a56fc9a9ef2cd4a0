/*
 * Runs one export page with paper settings, for whichever row supplies the widgets, language and
 * LaTeX output kind. initializeValues copies the document's page settings into the widgets,
 * getFig2devParameters turns the widgets into options for the plain route, and doExport picks the
 * plain or the LaTeX route by the useLatex box. The paper box has "None" in row 0, so a row is one
 * more than its index in paper_sizes; each conversion between the two has to keep that shift.
 */
#include "export/PaperPageOptions.h"

#include "fig/paper.h"
#include "model/FigContext.h"
#include "model/settings.h"
#include "ui_ExportDlg.h"

PaperPageOptions::PaperPageOptions(Ui_ExportDlgForm *form, const PaperPageWidgets &widgets,
                                   const QString &language, TexRouteOutput routeOutput)
    : ExportOptions(form), w(widgets), language(language), routeOutput(routeOutput) {
  connect(w.openTexEnvelope, &QPushButton::clicked, this, &ExportOptions::openTexEnvelope);
  // The slot takes no argument, so the new check state is dropped and setWidgetState reads the box
  // itself.
  connect(w.useLatex, &QCheckBox::stateChanged, this, &PaperPageOptions::setWidgetState);
  // Clearing first drops any rows the form brought along, which would shift the rows against
  // paper_sizes.
  w.paper->clear();
  w.paper->addItem(QStringLiteral("None"));
  for (const PaperSize &paper : paper_sizes)
    w.paper->addItem(QString::fromLatin1(paper.displayName));
}

void PaperPageOptions::initializeValues(CFigContext *doc) {
  ExportOptions::initializeValues(doc);
  if (!doc)
    return;
  // An index outside the table falls back to A4, so binding a document never selects "None".
  const int paper =
      doc->paperIndex >= 0 && doc->paperIndex < PAPER_SIZE_COUNT ? doc->paperIndex : PAPER_A4;
  w.paper->setCurrentIndex(paper + 1);
  w.orientation->setCurrentIndex(doc->landscape ? 1 : 0);
  w.justification->setCurrentIndex(doc->flushLeft ? 1 : 0);
  w.multiplePages->setCurrentIndex(doc->multiplePages ? 1 : 0);
}

void PaperPageOptions::setWidgetState() {
  ExportOptions::setWidgetState();
  const bool plain = !w.useLatex->isChecked();
  for (QWidget *widget : plainRouteWidgets())
    widget->setEnabled(plain);
  // Has to follow the loop: where the list holds the overlap box, the loop enables it on the plain
  // route even for a single page.
  setOverlapState();
}

void PaperPageOptions::setOverlapState() {
  w.overlapMargins->setEnabled(!w.useLatex->isChecked() && w.multiplePages->currentIndex() == 1);
}

Fig2devParameters PaperPageOptions::getFig2devParameters() {
  Fig2devParameters p;
  if (!figContext)
    return p;
  p.append(ExportOptions::getFig2devParameters());
  p.setLanguage(language);
  if (gridPreferences.fontBase72dpi)
    p.add(QStringLiteral("-F"));
  const int paperRow = w.paper->currentIndex();
  // Row 1 reads paper_sizes[0]. Row 0 and an empty selection, -1, add no paper; the short name is
  // trimmed because it is padded with blanks.
  if (paperRow > 0 && paperRow <= PAPER_SIZE_COUNT)
    p.add(QStringLiteral("-z"), QString::fromLatin1(paper_sizes[paperRow - 1].shortName).trimmed());
  // fig2dev's orientation options take a value it ignores.
  if (w.orientation->currentIndex() == 0)
    p.add(QStringLiteral("-p"), QStringLiteral("foo"));
  else if (w.orientation->currentIndex() == 1)
    p.add(QStringLiteral("-l"), QStringLiteral("foo"));
  if (w.justification->currentIndex() == 0)
    p.add(QStringLiteral("-c"));
  else if (w.justification->currentIndex() == 1)
    p.add(QStringLiteral("-e"));
  if (w.multiplePages->currentIndex() == 1) {
    p.add(QStringLiteral("-M"));
    // Overlap is looked at only for multiple pages, so a check mark left in the disabled box has
    // no effect on a single page.
    if (w.overlapMargins->isChecked())
      p.add(QStringLiteral("-O"));
  }
  // The preview box is the one widget here that may be null.
  if (w.preview)
    addPreviewOption(p, w.preview->currentIndex());
  if (w.grayscale->isChecked())
    p.add(QStringLiteral("-N"));
  if (!w.title->text().isEmpty())
    p.add(QStringLiteral("-n"), w.title->text());
  if (w.xOffset->value() != 0)
    p.add(QStringLiteral("-x"), QString::number(w.xOffset->value()));
  if (w.yOffset->value() != 0)
    p.add(QStringLiteral("-y"), QString::number(w.yOffset->value()));
  if (w.anonymous->isChecked())
    p.add(QStringLiteral("-a"));
  // Collecting the parameters also refreshes the overlap box, which depends on the multiplePages
  // row just read.
  setOverlapState();
  return p;
}

QString PaperPageOptions::getExtension() {
  return language;
}

bool PaperPageOptions::doExport(const QString &figFile, const QString &exportFile) {
  const bool written = w.useLatex->isChecked() ? exportThroughLatex(figFile, exportFile)
                                               : ExportOptions::doExport(figFile, exportFile);
  // The viewer opens only after a successful export, so a failed run does not show an old file of
  // the same name.
  if (written && w.openInViewer->isChecked())
    showExport(exportFile);
  return written;
}

bool PaperPageOptions::exportThroughLatex(const QString &figFile, const QString &exportFile) {
  if (!figContext)
    return false;
  return runTexRoute(texRouteBase(routeOutput, figFile, exportFile));
}

void PaperPageOptions::fitToPage() {
  if (!figContext)
    return;
  // Row 0 "None" names no paper: the drawing is fitted to the document's
  // own, which a paper index outside the table stands for.
  const int magnification = fitMagnification(w.paper->currentIndex() - 1);
  // A negative result means no fitting value, and the present magnification stays.
  if (magnification >= 0)
    form->magnification->setValue(magnification);
}
