/*
 * Builds the fig2dev parameters for the CGM, DXF, EMF and PTK pages. Each class follows one
 * pattern: setWidgetState lets the base set the general widgets and then disables those its driver
 * cannot use, and getFig2devParameters takes the base's general options, sets the language and
 * adds the options of its own page. Without a figure context the parameters stay empty, without
 * even a language. The export itself is left to the base, except that CGM first checks for a
 * helper program.
 */
#include "export/VectorFormatOptions.h"

#include "export/exportOptionValues.h"
#include "export/exportRun.h"
#include "fig/paper.h"
#include "model/FigContext.h"
#include "ui_ExportDlg.h"

#include <QStandardPaths>

// ---- CGM ---------------------------------------------------------------

CgmOptions::CgmOptions(Ui_ExportDlgForm *form) : ExportOptions(form) {}

// The base call must come first: it enables the general widgets, and would undo the switching off
// if it came later. The magnification stays available here.
void CgmOptions::setWidgetState() {
  ExportOptions::setWidgetState();
  // The cgm driver rejects -b and -g and ignores -G.
  disableGeneralWidgets(form, GENERAL_BORDER | GENERAL_BACKGROUND | GENERAL_GRID);
}

// Option letters belong to the driver, so the same letter differs between these classes: "-a" is
// binary output here and the ANSI A paper for DXF, and "-r" has another meaning again for EMF.
Fig2devParameters CgmOptions::getFig2devParameters() {
  Fig2devParameters p;
  if (!figContext)
    return p;
  p.append(ExportOptions::getFig2devParameters());
  p.setLanguage(QStringLiteral("cgm"));
  if (form->binaryOutput->isChecked())
    p.add(QStringLiteral("-a"));
  if (form->dontCompensateLineLength->isChecked())
    p.add(QStringLiteral("-r"));
  return p;
}

QString CgmOptions::getExtension() {
  return QStringLiteral("cgm");
}

bool CgmOptions::doExport(const QString &figFile, const QString &exportFile) {
  // The search path is looked through only for binary output, so text CGM exports without ralcgm.
  if (form->binaryOutput->isChecked() &&
      QStandardPaths::findExecutable(QStringLiteral("ralcgm")).isEmpty()) {
    // Needed only for its fail, which logs the message and shows it to the user; no program is
    // run.
    ExportRun run;
    run.fail(QStringLiteral("Binary CGM output needs the program ralcgm, which is not installed."));
    return false;
  }
  return ExportOptions::doExport(figFile, exportFile);
}

// ---- DXF ---------------------------------------------------------------

DxfOptions::DxfOptions(Ui_ExportDlgForm *form) : ExportOptions(form) {}

void DxfOptions::initializeValues(CFigContext *doc) {
  ExportOptions::initializeValues(doc);
  // Set after the base call so that this value is the one that stands. The box itself is not
  // disabled in setWidgetState, because the driver's own "-m" still takes its value from there.
  magnificationAllowed = false;
}

void DxfOptions::setWidgetState() {
  ExportOptions::setWidgetState();
  // The dxf driver rejects -b and -g and ignores -G.
  disableGeneralWidgets(form, GENERAL_BORDER | GENERAL_BACKGROUND | GENERAL_GRID);
}

Fig2devParameters DxfOptions::getFig2devParameters() {
  Fig2devParameters p;
  if (!figContext)
    return p;
  p.append(ExportOptions::getFig2devParameters());
  p.setLanguage(QStringLiteral("dxf"));
  if (form->dxfAnsiApaper->isChecked())
    p.add(QStringLiteral("-a"));
  if (form->dxfPortraitMode->isChecked())
    p.add(QStringLiteral("-P"));
  if (form->dxfReflected->isChecked())
    p.add(QStringLiteral("-v"));
  if (form->dxfUse6180->isChecked())
    p.add(QStringLiteral("-c"));
  // fig2dev reads the area as one comma-separated argument; four separate
  // words would make it take the second for the input file.
  if (form->dxfRestrictArea->isChecked())
    p.add(QStringLiteral("-d"), QStringList{fig2devReal(form->dxfAreaXll->value()),
                                            fig2devReal(form->dxfAreaYll->value()),
                                            fig2devReal(form->dxfAreaXur->value()),
                                            fig2devReal(form->dxfAreaYur->value())}
                                    .join(QLatin1Char(',')));
  // The magnification box is read whatever its enabled state: this option
  // replaces the general one.
  const double magnification = exportMagnification();
  // An offset alone is enough to require "-m", and the factor must then be written even if it is
  // 1, since it is the first of the three values. 50 % with offsets 1.5 and 0 gives "-m
  // 0.5,1.5,0"; 100 % with the same offsets gives "-m 1,1.5,0".
  const double xOffset = form->dxfXoffset->value();
  const double yOffset = form->dxfYoffset->value();
  if (needsMagnificationOption(magnification) || xOffset != 0.0 || yOffset != 0.0)
    p.add(QStringLiteral("-m"), QStringList{fig2devReal(magnification / 100.0),
                                            fig2devReal(xOffset), fig2devReal(yOffset)}
                                    .join(QLatin1Char(',')));
  return p;
}

QString DxfOptions::getExtension() {
  return QStringLiteral("dxf");
}

// ---- Metafile ----------------------------------------------------------

EmfOptions::EmfOptions(Ui_ExportDlgForm *form) : ExportOptions(form) {}

void EmfOptions::setWidgetState() {
  ExportOptions::setWidgetState();
  // The emf driver rejects -b and -g and ignores -m and -G.
  disableGeneralWidgets(form,
                        GENERAL_MAGNIFICATION | GENERAL_BORDER | GENERAL_BACKGROUND | GENERAL_GRID);
}

Fig2devParameters EmfOptions::getFig2devParameters() {
  Fig2devParameters p;
  if (!figContext)
    return p;
  p.append(ExportOptions::getFig2devParameters());
  p.setLanguage(QStringLiteral("emf"));
  if (form->emfArrowheadPosition->isChecked())
    p.add(QStringLiteral("-r"));
  return p;
}

QString EmfOptions::getExtension() {
  return QStringLiteral("emf");
}

// ---- PTK ---------------------------------------------------------------

PtkOptions::PtkOptions(Ui_ExportDlgForm *form) : ExportOptions(form) {
  // The order must stay that of paper_sizes, with nothing sorted or put in front: the document's
  // paper index selects an item directly, and the selected item later indexes the table directly.
  for (const PaperSize &paper : paper_sizes)
    form->cbPtkPageFormat->addItem(QString::fromLatin1(paper.displayName));
}

void PtkOptions::initializeValues(CFigContext *doc) {
  ExportOptions::initializeValues(doc);
  // Without a document the page keeps its present paper and orientation.
  if (!doc)
    return;
  form->cbPtkPageFormat->setCurrentIndex(doc->paperIndex);
  // Item 0 is portrait and item 1 landscape; getFig2devParameters turns them into "-p" and "-l".
  form->cbPtkOrientation->setCurrentIndex(doc->landscape ? 1 : 0);
}

void PtkOptions::setWidgetState() {
  ExportOptions::setWidgetState();
  // The ptk driver rejects -b and -g and ignores -G; the canvas is drawn at
  // the figure's own magnification.
  disableGeneralWidgets(form,
                        GENERAL_MAGNIFICATION | GENERAL_BORDER | GENERAL_BACKGROUND | GENERAL_GRID);
}

Fig2devParameters PtkOptions::getFig2devParameters() {
  Fig2devParameters p;
  if (!figContext)
    return p;
  p.append(ExportOptions::getFig2devParameters());
  p.setLanguage(QStringLiteral("ptk"));
  // The driver wants a value after -p and -l and does not use it.
  p.add(form->cbPtkOrientation->currentIndex() == 0 ? QStringLiteral("-p") : QStringLiteral("-l"),
        QStringLiteral("foo"));
  // Enabling the list here ties it to the building of the parameters: after a change of the tick
  // it follows once they are built again.
  const bool fullPage = form->ptkFullpage->isChecked();
  form->cbPtkPageFormat->setEnabled(fullPage);
  const int paper = form->cbPtkPageFormat->currentIndex();
  // "-P" and "-z" are added together or not at all. An empty selection has index -1 and must not
  // reach the table; the upper bound guards its other end. The short name is trimmed because
  // blanks around it would become part of the argument.
  if (fullPage && paper >= 0 && paper < PAPER_SIZE_COUNT) {
    p.add(QStringLiteral("-P"));
    p.add(QStringLiteral("-z"), QString::fromLatin1(paper_sizes[paper].shortName).trimmed());
  }
  if (form->ptkWrapToCompletePerlFile->isChecked())
    p.add(QStringLiteral("-w"));
  return p;
}

QString PtkOptions::getExtension() {
  return QStringLiteral("ptk");
}
