/*
 * Turns three pages of the shared export form into fig2dev arguments for LaTeX picture code. The
 * classes follow one pattern: setWidgetState lets the base set up the general widgets and then
 * switches off those the driver has no use for, while getFig2devParameters starts from the base's
 * options, sets the language and adds the options of its own page. The form is read afresh on each
 * call, so no setting is stored here. With no figContext bound, the parameters come back empty,
 * without even a language.
 */
#include "export/LatexPictureOptions.h"

#include "export/exportOptionValues.h"
#include "ui_ExportDlg.h"

namespace {

// Indexed by the row of cbEpicLanguage, so the order here must match the rows of that box.
const char *const epicLanguages[] = {"epic", "eepic", "eepicemu"};

// Adds a bare option without a value; an unchecked box adds nothing, which leaves the driver at
// its own default.
void addFlag(Fig2devParameters &p, const QAbstractButton *box, const char *option) {
  if (box->isChecked())
    p.add(QString::fromLatin1(option));
}

// A line edit's text is one value, blanks and all: it never splits into
// several arguments.
void addText(Fig2devParameters &p, const QLineEdit *edit, const char *option) {
  if (!edit->text().isEmpty())
    p.add(QString::fromLatin1(option), edit->text());
}

} // namespace

// ---- Epic --------------------------------------------------------------

EpicOptions::EpicOptions(Ui_ExportDlgForm *form) : ExportOptions(form) {}

void EpicOptions::setWidgetState() {
  // The base goes first so that the switching off below has the last word on the general widgets.
  ExportOptions::setWidgetState();
  // The epic driver rejects -b and -g and ignores -G.
  disableGeneralWidgets(form, GENERAL_BORDER | GENERAL_BACKGROUND | GENERAL_GRID);
}

Fig2devParameters EpicOptions::getFig2devParameters() {
  Fig2devParameters p;
  if (!figContext)
    return p;
  p.append(ExportOptions::getFig2devParameters());
  const int language = form->cbEpicLanguage->currentIndex();
  // An empty box has index -1 and sets no language here; row 1, for example, selects "eepic". The
  // bound 3 is the length of epicLanguages and has to grow with it.
  if (language >= 0 && language < 3)
    p.setLanguage(QString::fromLatin1(epicLanguages[language]));
  addTextEncoding(p, form->cbEpicTextEncoding);
  // Row 0 means no font choice and adds no option. For later rows the text of the row itself is
  // the argument, so rewording a row changes what fig2dev receives.
  if (form->cbEpicDefaultFont->currentIndex() > 0)
    p.add(QStringLiteral("-f"), form->cbEpicDefaultFont->currentText());
  // At 2 the option is left out and the driver's own threshold applies; any other value, 0
  // included, is passed.
  if (form->epicLineThreshold->value() != 2)
    p.add(QStringLiteral("-l"), QString::number(form->epicLineThreshold->value()));
  if (form->arrowDivide->value() != 1.0)
    p.add(QStringLiteral("-d"), fig2devReal(form->arrowDivide->value()));
  addFlag(p, form->epicNoFontSpec, "-F");
  addFlag(p, form->epicCompleteFile, "-P");
  // Rotated text is an option with a value the driver ignores.
  if (form->epicRotatedText->isChecked())
    p.add(QStringLiteral("-R"), QStringLiteral("dummyarg"));
  addFlag(p, form->epicComments, "-v");
  addFlag(p, form->epicVariableWidth, "-W");
  return p;
}

QString EpicOptions::getExtension() {
  return QStringLiteral("tex");
}

// ---- Pict2e ------------------------------------------------------------

Pict2eOptions::Pict2eOptions(Ui_ExportDlgForm *form) : ExportOptions(form) {}

void Pict2eOptions::setWidgetState() {
  ExportOptions::setWidgetState();
  // The pict2e driver rejects -g and ignores -G.
  disableGeneralWidgets(form, GENERAL_BACKGROUND | GENERAL_GRID);
}

Fig2devParameters Pict2eOptions::getFig2devParameters() {
  Fig2devParameters p;
  if (!figContext)
    return p;
  p.append(ExportOptions::getFig2devParameters());
  p.setLanguage(QStringLiteral("pict2e"));
  addTextEncoding(p, form->cbPict2eTextEncoding);
  // An empty field leaves the option out rather than passing an empty argument, which would still
  // count as a value.
  addText(p, form->pic2eDefaultColor, "-C");
  addFlag(p, form->pict2eEpicCompatible, "-e");
  addFlag(p, form->pict2eNoFontname, "-F");
  addText(p, form->pict2eFont, "-f");
  addText(p, form->pict2ePrependDir, "-i");
  addFlag(p, form->pict2eNoFontsizeOrBaselineskip, "-o");
  addFlag(p, form->pict2eDontQuoteChars, "-O");
  addFlag(p, form->pict2ePagemode, "-P");
  addFlag(p, form->pict2eReplaceArrowheads, "-r");
  return p;
}

QString Pict2eOptions::getExtension() {
  return QStringLiteral("tex");
}

// ---- TikZ --------------------------------------------------------------

TikzOptions::TikzOptions(Ui_ExportDlgForm *form) : ExportOptions(form) {}

void TikzOptions::setWidgetState() {
  ExportOptions::setWidgetState();
  // The tikz driver rejects -g; its grid stays off like that of the other
  // picture languages.
  disableGeneralWidgets(form, GENERAL_BACKGROUND | GENERAL_GRID);
}

Fig2devParameters TikzOptions::getFig2devParameters() {
  Fig2devParameters p;
  if (!figContext)
    return p;
  p.append(ExportOptions::getFig2devParameters());
  p.setLanguage(QStringLiteral("tikz"));
  addTextEncoding(p, form->tikzTextEncoding);
  addText(p, form->tikzDefaultColor, "-C");
  addFlag(p, form->tikzNoFontname, "-F");
  addText(p, form->tikzFont, "-f");
  addText(p, form->tikzPrependDir, "-i");
  addFlag(p, form->tikzNoFontsizeOrBaselineskip, "-o");
  addFlag(p, form->tikzDontQuoteChars, "-O");
  addFlag(p, form->tikzPagemode, "-P");
  addFlag(p, form->tikzUseTexFonts, "-T");
  addFlag(p, form->tikzDontEmitScalingCode, "-W");
  addFlag(p, form->tikzRemoveSuffix, "-w");
  return p;
}

// Unlike the other two formats here, which share "tex", this one has an extension of its own.
QString TikzOptions::getExtension() {
  return QStringLiteral("tikz");
}
