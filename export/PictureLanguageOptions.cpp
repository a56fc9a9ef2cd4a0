/*
 * Translates six pages of the export form into fig2dev arguments, one class for each language.
 * Each getFig2devParameters returns an empty list when no figContext is bound; otherwise it takes
 * the base's general options, sets its language and adds what its own page asks for. Many numeric
 * options are passed only when they differ from a fixed value, which leaves the driver's default
 * in force; that value must therefore agree with the driver's default, or choosing it would export
 * something else. Names of files and folders that fig2dev opens itself go through
 * fromDocumentFolder first.
 */
#include "export/PictureLanguageOptions.h"

#include "export/exportOptionValues.h"
#include "model/FigContext.h"

#include "ui_ExportDlg.h"

#include <QDir>
#include <QFileInfo>

namespace {

// The general widgets these formats leave aside. fig2dev's drivers here but
// MetaPost exit with an error on a background colour, and all but LaTeX and
// MetaPost on a border (LaTeX has its own " -b" on its page); the grid stays
// out too, so that the six behave alike.
void disableUnusedGeneralWidgets(Ui_ExportDlgForm *form) {
  // One mask for all six classes; each calls this after the base's setWidgetState, so that the
  // base cannot switch these widgets on again afterwards.
  disableGeneralWidgets(form, GENERAL_BORDER | GENERAL_BACKGROUND | GENERAL_GRID);
}

// fig2dev runs in a private folder, so a relative name of a file or folder
// it reads or writes itself is taken from the document's folder, where the
// user means it.
QString fromDocumentFolder(const CFigContext *doc, const QString &name) {
  // A document that has no file name yet has no folder to start from, so the name stays as typed.
  if (QFileInfo(name).isAbsolute() || doc->fileName.isEmpty())
    return name;
  // With the document /work/figs/a.fig, the name "../inc/head.mp" becomes /work/inc/head.mp;
  // cleanPath folds the "..". Whether the result exists is not checked here.
  return QDir::cleanPath(QFileInfo(doc->fileName).absoluteDir().filePath(name));
}

} // namespace

LatexOptions::LatexOptions(Ui_ExportDlgForm *form) : ExportOptions(form) {}

void LatexOptions::setWidgetState() {
  ExportOptions::setWidgetState();
  disableUnusedGeneralWidgets(form);
}

Fig2devParameters LatexOptions::getFig2devParameters() {
  Fig2devParameters p;
  if (!figContext)
    return p;
  p.append(ExportOptions::getFig2devParameters());
  p.setLanguage(QStringLiteral("latex"));
  // This is the driver's own border option, taken from the LaTeX page; the general border widget
  // is switched off, so the two do not compete for "-b".
  if (form->latexBlankBorderWidth->value() != 0)
    p.add(QStringLiteral("-b"), QString::number(form->latexBlankBorderWidth->value()));
  // The widget holds a percentage and the driver wants a factor: 150 becomes 1.5, and 100 means no
  // change and is left out. Dividing by 100.0 keeps the fraction, where an integer division would
  // turn 150 into 1.
  if (form->latexDashmag->value() != 100)
    p.add(QStringLiteral("-d"), fig2devReal(form->latexDashmag->value() / 100.0));
  addTextEncoding(p, form->cbLatexTextEncoding);
  // Row 0 stands for no choice. The text of a later row is passed as it is, so the rows of the box
  // must be font names the driver accepts.
  if (form->cbLatexDefaultFont->currentIndex() > 0)
    p.add(QStringLiteral("-f"), form->cbLatexDefaultFont->currentText());
  // The threshold is left out at 2 only; 0 is a real value and is passed.
  if (form->latexLineThreshold->value() != 2)
    p.add(QStringLiteral("-l"), QString::number(form->latexLineThreshold->value()));
  if (form->latexNoFontSpec->isChecked())
    p.add(QStringLiteral("-F"));
  return p;
}

QString LatexOptions::getExtension() {
  return QStringLiteral("tex");
}

PictexOptions::PictexOptions(Ui_ExportDlgForm *form) : ExportOptions(form) {}

void PictexOptions::setWidgetState() {
  ExportOptions::setWidgetState();
  disableUnusedGeneralWidgets(form);
}

Fig2devParameters PictexOptions::getFig2devParameters() {
  Fig2devParameters p;
  if (!figContext)
    return p;
  p.append(ExportOptions::getFig2devParameters());
  p.setLanguage(QStringLiteral("pictex"));
  addTextEncoding(p, form->cbPictexTextEncoding);
  // An index of -1, an empty box, is treated like row 0, so an empty font name is never passed.
  if (form->cbPictexDefaultFont->currentIndex() > 0)
    p.add(QStringLiteral("-f"), form->cbPictexDefaultFont->currentText());
  if (form->pictexAnonymous->isChecked())
    p.add(QStringLiteral("-a"));
  return p;
}

QString PictexOptions::getExtension() {
  return QStringLiteral("tex");
}

PstricksOptions::PstricksOptions(Ui_ExportDlgForm *form) : ExportOptions(form) {}

void PstricksOptions::setWidgetState() {
  ExportOptions::setWidgetState();
  disableUnusedGeneralWidgets(form);
}

Fig2devParameters PstricksOptions::getFig2devParameters() {
  Fig2devParameters p;
  if (!figContext)
    return p;
  p.append(ExportOptions::getFig2devParameters());
  p.setLanguage(QStringLiteral("pstricks"));
  // Passed on every run, so the output does not depend on the driver's default version. Row 1
  // gives 1.20; any other row, and also an empty selection, gives 1.10.
  p.add(QStringLiteral("-t"), form->cbPstricksVersion->currentIndex() == 1
                                  ? QStringLiteral("1.20")
                                  : QStringLiteral("1.10"));
  if (form->pstricksLineWeight->value() != 1.0)
    p.add(QStringLiteral("-l"), fig2devReal(form->pstricksLineWeight->value()));
  // Environment, arrow style and, further down, font handling have no row that stands for a
  // default: the shown text is passed every time, so these texts are option values and not mere
  // labels.
  p.add(QStringLiteral("-n"), form->pstricksEnvironment->currentText());
  p.add(QStringLiteral("-R"), form->pstricksArrowStyle->currentText());
  // Resolved against the document's folder, since fig2dev uses this folder itself. An empty field
  // has to be tested before that, because resolving an empty name would yield the document's
  // folder and pass it as if it had been chosen.
  const QString epsFolder = form->pstricksBmEpsDir->text();
  if (!epsFolder.isEmpty())
    p.add(QStringLiteral("-p"), fromDocumentFolder(figContext, epsFolder));
  if (form->pstricksVerbose->isChecked())
    p.add(QStringLiteral("-v"));
  // This grid is a setting of the PSTricks page and is independent of the general grid widget,
  // which is off for this format.
  if (form->pstricksGrid->isChecked())
    p.add(QStringLiteral("-G"), QStringLiteral("1"));
  p.add(QStringLiteral("-z"), form->cbPstricksFontHandling->currentText());
  if (form->cbPstricksDefaultFont->currentIndex() > 0)
    p.add(QStringLiteral("-f"), form->cbPstricksDefaultFont->currentText());
  // Each margin is tested on its own, so a margin in one direction only adds just that option.
  if (form->pstricksXMargin->value() != 0.0)
    p.add(QStringLiteral("-x"), fig2devReal(form->pstricksXMargin->value()));
  if (form->pstricksYMargin->value() != 0.0)
    p.add(QStringLiteral("-y"), fig2devReal(form->pstricksYMargin->value()));
  return p;
}

QString PstricksOptions::getExtension() {
  return QStringLiteral("pstricks");
}

MetapostOptions::MetapostOptions(Ui_ExportDlgForm *form) : ExportOptions(form) {}

void MetapostOptions::setWidgetState() {
  ExportOptions::setWidgetState();
  disableUnusedGeneralWidgets(form);
}

Fig2devParameters MetapostOptions::getFig2devParameters() {
  Fig2devParameters p;
  if (!figContext)
    return p;
  p.append(ExportOptions::getFig2devParameters());
  p.setLanguage(QStringLiteral("mp"));
  if (form->multiLevel->isChecked())
    p.add(QStringLiteral("-M"));
  if (form->oldMode->isChecked())
    p.add(QStringLiteral("-o"));
  // At 0 nothing is passed; other values go out as whole numbers.
  if (form->metapostPrologues->value() != 0)
    p.add(QStringLiteral("-p"), QString::number(form->metapostPrologues->value()));
  // Only named in the output ("\input"), read later by MetaPost: as typed.
  if (!form->metapostInput->text().isEmpty())
    p.add(QStringLiteral("-i"), form->metapostInput->text());
  // Copied into the output by fig2dev itself.
  if (!form->metapostHeader->text().isEmpty())
    p.add(QStringLiteral("-d"), fromDocumentFolder(figContext, form->metapostHeader->text()));
  return p;
}

QString MetapostOptions::getExtension() {
  return QStringLiteral("mp");
}

MetafontOptions::MetafontOptions(Ui_ExportDlgForm *form) : ExportOptions(form) {}

void MetafontOptions::setWidgetState() {
  ExportOptions::setWidgetState();
  disableUnusedGeneralWidgets(form);
}

Fig2devParameters MetafontOptions::getFig2devParameters() {
  Fig2devParameters p;
  if (!figContext)
    return p;
  p.append(ExportOptions::getFig2devParameters());
  p.setLanguage(QStringLiteral("mf"));
  // The code is passed as a decimal number, not as a character: 65 gives "-C 65", and 32 is left
  // out.
  if (form->startCode->value() != 32)
    p.add(QStringLiteral("-C"), QString::number(form->startCode->value()));
  // The letters here differ only in case for some options: "-x" and "-y" carry the minimum
  // coordinates, "-X" and "-Y" the maximum ones.
  if (form->penMagnification->value() != 1.0)
    p.add(QStringLiteral("-p"), fig2devReal(form->penMagnification->value()));
  // The top is independent of coordYmax below: both are left out at 8, but changing one does not
  // change the other.
  if (form->coordTop->value() != 8.0)
    p.add(QStringLiteral("-t"), fig2devReal(form->coordTop->value()));
  if (form->coordXmin->value() != 0.0)
    p.add(QStringLiteral("-x"), fig2devReal(form->coordXmin->value()));
  if (form->coordYmin->value() != 0.0)
    p.add(QStringLiteral("-y"), fig2devReal(form->coordYmin->value()));
  if (form->coordXmax->value() != 8.0)
    p.add(QStringLiteral("-X"), fig2devReal(form->coordXmax->value()));
  if (form->coordYmax->value() != 8.0)
    p.add(QStringLiteral("-Y"), fig2devReal(form->coordYmax->value()));
  // Passed as typed and not resolved against the document's folder, unlike the header of MetaPost.
  if (!form->mfFilename->text().isEmpty())
    p.add(QStringLiteral("-n"), form->mfFilename->text());
  return p;
}

QString MetafontOptions::getExtension() {
  return QStringLiteral("mf");
}

PicOptions::PicOptions(Ui_ExportDlgForm *form) : ExportOptions(form) {}

void PicOptions::setWidgetState() {
  ExportOptions::setWidgetState();
  disableUnusedGeneralWidgets(form);
}

Fig2devParameters PicOptions::getFig2devParameters() {
  Fig2devParameters p;
  if (!figContext)
    return p;
  p.append(ExportOptions::getFig2devParameters());
  p.setLanguage(QStringLiteral("pic"));
  // The font is a single choice, whereas the boxes below are independent: with arc and fill both
  // checked, the arguments are "-p arc -p fill".
  if (form->cbPicDefaultFont->currentIndex() > 0)
    p.add(QStringLiteral("-f"), form->cbPicDefaultFont->currentText());
  // One " -p" each; the driver does not read a merged list.
  if (form->picAllowArcbox->isChecked())
    p.add(QStringLiteral("-p"), QStringLiteral("arc"));
  if (form->picUseLineThickness->isChecked())
    p.add(QStringLiteral("-p"), QStringLiteral("line"));
  if (form->picFilledEllipses->isChecked())
    p.add(QStringLiteral("-p"), QStringLiteral("fill"));
  if (form->picDontConvertPsFonts->isChecked())
    p.add(QStringLiteral("-p"), QStringLiteral("psfont"));
  return p;
}

QString PicOptions::getExtension() {
  return QStringLiteral("pic");
}
