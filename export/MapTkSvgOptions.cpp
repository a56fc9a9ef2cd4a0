#include "export/MapTkSvgOptions.h"

#include "export/exportOptionValues.h"
#include "fig/paper.h"
#include "model/FigContext.h"
#include "ui_ExportDlg.h"

namespace {

// The paper as fig2dev's " -z" names it: the FIG header name without its
// padding blanks.
QString paperOption(int paperIndex) {
  return QString::fromLatin1(paper_sizes[paperIndex].shortName).trimmed();
}

} // namespace

MapOptions::MapOptions(Ui_ExportDlgForm *form) : ExportOptions(form) {}

// The map driver exits with an error on " -g"; its areas do not grow with a
// magnification.
void MapOptions::setWidgetState() {
  ExportOptions::setWidgetState();
  disableGeneralWidgets(form, GENERAL_MAGNIFICATION | GENERAL_BACKGROUND | GENERAL_GRID);
}

Fig2devParameters MapOptions::getFig2devParameters() {
  Fig2devParameters p;
  if (!figContext)
    return p;
  p.append(ExportOptions::getFig2devParameters());
  p.setLanguage(QStringLiteral("map"));
  return p;
}

QString MapOptions::getExtension() {
  return QStringLiteral("map");
}

// The paper rows are the paper indexes of the document.
TkOptions::TkOptions(Ui_ExportDlgForm *form) : ExportOptions(form) {
  for (int i = 0; i < PAPER_SIZE_COUNT; ++i)
    form->cbTkPageFormat->addItem(QString::fromLatin1(paper_sizes[i].displayName));
}

void TkOptions::initializeValues(CFigContext *doc) {
  ExportOptions::initializeValues(doc);
  if (!doc)
    return;
  if (doc->paperIndex >= 0 && doc->paperIndex < PAPER_SIZE_COUNT)
    form->cbTkPageFormat->setCurrentIndex(doc->paperIndex);
  form->cbTkOrientation->setCurrentIndex(doc->landscape ? 1 : 0);
}

// The Tk driver exits with an error on " -b".
void TkOptions::setWidgetState() {
  ExportOptions::setWidgetState();
  disableGeneralWidgets(form, GENERAL_MAGNIFICATION | GENERAL_BORDER | GENERAL_GRID);
}

Fig2devParameters TkOptions::getFig2devParameters() {
  Fig2devParameters p;
  if (!figContext)
    return p;
  p.append(ExportOptions::getFig2devParameters());
  p.setLanguage(QStringLiteral("tk"));
  p.add(form->cbTkOrientation->currentIndex() == 0 ? QStringLiteral("-p") : QStringLiteral("-l"),
        QStringLiteral("foo"));
  const bool fullPage = form->tkFullpage->isChecked();
  form->cbTkPageFormat->setEnabled(fullPage);
  if (fullPage) {
    p.add(QStringLiteral("-P"));
    p.add(QStringLiteral("-z"), paperOption(form->cbTkPageFormat->currentIndex()));
  }
  return p;
}

QString TkOptions::getExtension() {
  return QStringLiteral("tk");
}

// Row 0 is "None"; row i is paper i - 1.
SvgOptions::SvgOptions(Ui_ExportDlgForm *form) : ExportOptions(form) {
  form->cbSvgPageFormat->addItem(QStringLiteral("None"));
  for (int i = 0; i < PAPER_SIZE_COUNT; ++i)
    form->cbSvgPageFormat->addItem(QString::fromLatin1(paper_sizes[i].displayName));
}

// The SVG driver exits with an error on " -b" and " -g".
void SvgOptions::setWidgetState() {
  ExportOptions::setWidgetState();
  disableGeneralWidgets(form, GENERAL_BORDER | GENERAL_BACKGROUND | GENERAL_GRID);
}

Fig2devParameters SvgOptions::getFig2devParameters() {
  Fig2devParameters p;
  if (!figContext)
    return p;
  p.append(ExportOptions::getFig2devParameters());
  p.setLanguage(QStringLiteral("svg"));
  const int row = form->cbSvgPageFormat->currentIndex();
  if (row > 0)
    p.add(QStringLiteral("-z"), paperOption(row - 1));
  return p;
}

QString SvgOptions::getExtension() {
  return QStringLiteral("svg");
}
