#include "export/PlotterOptions.h"

#include "export/exportOptionValues.h"
#include "ui_ExportDlg.h"

IbmglOptions::IbmglOptions(Ui_ExportDlgForm *form) : ExportOptions(form) {}

// fig2dev's IBM-GL driver exits with an error on " -b" and " -g".
void IbmglOptions::setWidgetState() {
  ExportOptions::setWidgetState();
  disableGeneralWidgets(form, GENERAL_BORDER | GENERAL_BACKGROUND | GENERAL_GRID);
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
    p.add(QStringLiteral("-S"), fig2devReal(form->speed->value()));
  // The driver reads the area as one "xll,yll,xur,yur" argument; as four
  // words it would take the second for the input file.
  if (form->ibmglRestrictArea->isChecked())
    p.add(QStringLiteral("-d"), QStringLiteral("%1,%2,%3,%4")
                                    .arg(fig2devReal(form->ibmglAreaXll->value()),
                                         fig2devReal(form->ibmglAreaYll->value()),
                                         fig2devReal(form->ibmglAreaXur->value()),
                                         fig2devReal(form->ibmglAreaYur->value())));
  if (form->ibmglXoffset->value() != 0.0)
    p.add(QStringLiteral("-x"), fig2devReal(form->ibmglXoffset->value()));
  if (form->ibmglYoffset->value() != 0.0)
    p.add(QStringLiteral("-y"), fig2devReal(form->ibmglYoffset->value()));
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
  disableGeneralWidgets(form,
                        GENERAL_MAGNIFICATION | GENERAL_BORDER | GENERAL_BACKGROUND | GENERAL_GRID);
  form->btFitToPage->setEnabled(false);
  form->rbExportAll->setEnabled(false);
  form->rbExportOnlyActive->setEnabled(false);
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
            .arg(fig2devReal(form->gbxScaleX->value()), fig2devReal(form->gbxScaleY->value()),
                 fig2devReal(form->gbxOffsetX->value()), fig2devReal(form->gbxOffsetY->value())));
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
