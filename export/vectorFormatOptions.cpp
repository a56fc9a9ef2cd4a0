#include "export/vectorFormatOptions.h"

#include "export/optionPageHelpers.h"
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

IbmglOptions::IbmglOptions(Ui_ExportDlgForm *form) : ExportOptions(form) {}

// fig2dev's IBM-GL driver exits with an error on " -b" and " -g".
void IbmglOptions::setWidgetState() {
  ExportOptions::setWidgetState();
  disableWidgets({form->borderWidth, form->cbBackground, form->cbGridMinor, form->cbGridMajor,
                  form->cbGridUnit});
}

Fig2devParameters IbmglOptions::getFig2devParameters() {
  Fig2devParameters p;
  if (!figContext)
    return p;
  p.append(ExportOptions::getFig2devParameters());
  p.setLanguage(QStringLiteral("ibmgl"));
  // " -a" is ANSI A paper; the page shows it so.
  if (form->isoA4paper->isChecked())
    p.add(QStringLiteral("-a"));
  if (form->useHpgl->isChecked())
    p.add(QStringLiteral("-k"));
  if (form->mirrorImage->isChecked())
    p.add(QStringLiteral("-v"));
  if (form->ibmglUse6180->isChecked())
    p.add(QStringLiteral("-c"));
  if (form->ibmGlPortrait->isChecked())
    p.add(QStringLiteral("-P"));
  if (form->speed->value() != 0.0)
    p.add(QStringLiteral("-S"), optionNumber(form->speed->value()));
  // The driver reads the area as one "xll,yll,xur,yur" argument; as four
  // words it would take the second for the input file.
  if (form->ibmglRestrictArea->isChecked())
    p.add(QStringLiteral("-d"), QStringLiteral("%1,%2,%3,%4")
                                    .arg(optionNumber(form->ibmglAreaXll->value()),
                                         optionNumber(form->ibmglAreaYll->value()),
                                         optionNumber(form->ibmglAreaXur->value()),
                                         optionNumber(form->ibmglAreaYur->value())));
  if (form->ibmglXoffset->value() != 0.0)
    p.add(QStringLiteral("-x"), optionNumber(form->ibmglXoffset->value()));
  if (form->ibmglYoffset->value() != 0.0)
    p.add(QStringLiteral("-y"), optionNumber(form->ibmglYoffset->value()));
  return p;
}

QString IbmglOptions::getExtension() {
  return QStringLiteral("ibmgl");
}

GbxOptions::GbxOptions(Ui_ExportDlgForm *form) : ExportOptions(form) {}

// Gerber takes none of the general options: its driver exits with an error
// on " -b", reads a background " -g" as its own scale option, and sizes
// come from its own scale and offset.
void GbxOptions::setWidgetState() {
  ExportOptions::setWidgetState();
  disableWidgets({form->magnification, form->btFitToPage, form->rbExportAll,
                  form->rbExportOnlyActive, form->borderWidth, form->cbBackground,
                  form->cbGridMinor, form->cbGridMajor, form->cbGridUnit});
}

Fig2devParameters GbxOptions::getFig2devParameters() {
  Fig2devParameters p;
  if (!figContext)
    return p;
  p.append(ExportOptions::getFig2devParameters());
  p.setLanguage(QStringLiteral("gbx"));
  if (form->cbGbxDimensions->currentIndex() == 1)
    p.add(QStringLiteral("-d"), QStringLiteral("in"));
  p.add(QStringLiteral("-p"),
        form->cbGbxPolarity->currentIndex() == 0 ? QStringLiteral("pos") : QStringLiteral("neg"));
  p.add(QStringLiteral("-g"),
        QStringLiteral("%1x%2+%3+%4")
            .arg(optionNumber(form->gbxScaleX->value()), optionNumber(form->gbxScaleY->value()),
                 optionNumber(form->gbxOffsetX->value()), optionNumber(form->gbxOffsetY->value())));
  p.add(
      QStringLiteral("-f"),
      QStringLiteral("%1.%2").arg(form->gbxPrecisionX->value()).arg(form->gbxPrecisionY->value()));
  if (form->cbGbxComments->currentIndex() == 0)
    p.add(QStringLiteral("-v"));
  return p;
}

QString GbxOptions::getExtension() {
  return QStringLiteral("gbx");
}

MapOptions::MapOptions(Ui_ExportDlgForm *form) : ExportOptions(form) {}

// The map driver exits with an error on " -g"; its areas do not grow with a
// magnification.
void MapOptions::setWidgetState() {
  ExportOptions::setWidgetState();
  disableWidgets({form->magnification, form->cbBackground, form->cbGridMinor, form->cbGridMajor,
                  form->cbGridUnit});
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
  disableWidgets({form->magnification, form->borderWidth, form->cbGridMinor, form->cbGridMajor,
                  form->cbGridUnit});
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
  disableWidgets({form->borderWidth, form->cbBackground, form->cbGridMinor, form->cbGridMajor,
                  form->cbGridUnit});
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
