/*
 * Ties the PDF page of the export form to the shared paper page logic, giving it the widgets, the
 * language "pdf" and the PDF output of the LaTeX route. Export itself runs in the base, which
 * calls back here for the viewer and for the widgets to disable.
 */
#include "export/PdfOptions.h"

#include "fig/externalPrograms.h"
#include "ui_ExportDlg.h"

namespace {
// A free function, since its result is needed before the base is constructed. The preview member
// keeps its null default.
PaperPageWidgets pdfPage(Ui_ExportDlgForm *form) {
  PaperPageWidgets w;
  w.page = form->pdf;
  w.paper = form->cbPdfPageFormat;
  w.orientation = form->cbPdfOrientation;
  w.justification = form->cbPdfJustification;
  w.multiplePages = form->cbPdfMultiplePages;
  w.overlapMargins = form->pdfOverlapMargins;
  w.grayscale = form->pdfGrayscale;
  w.title = form->pdfTitle;
  w.xOffset = form->pdfxOffset;
  w.yOffset = form->pdfyOffset;
  w.openInViewer = form->pdfOpenInViewer;
  w.useLatex = form->pdfUseLatex;
  w.openTexEnvelope = form->pdfOpenTexEnvelope;
  w.anonymous = form->pdfAnonymous;
  return w;
}
} // namespace

PdfOptions::PdfOptions(Ui_ExportDlgForm *form)
    : PaperPageOptions(form, pdfPage(form), QStringLiteral("pdf"), TexRouteOutput::Pdf) {
  connect(form->btFitToPage, &QPushButton::clicked, this, &PdfOptions::onExportFitToPage);
}

void PdfOptions::onExportFitToPage(bool) {
  // The button belongs to the whole form, so a click arrives here whichever page is shown; without
  // this test it would fit the drawing to the paper of a hidden page.
  if (form->stackedWidget->currentWidget() != form->pdf)
    return;
  fitToPage();
}

void PdfOptions::showExport(const QString &file) {
  showPdf(file);
}

// The paper box stays: "Fit to page" reads it on either route.
QList<QWidget *> PdfOptions::plainRouteWidgets() const {
  return {w.orientation, w.justification, w.multiplePages, w.overlapMargins, w.grayscale,
          w.title,       w.xOffset,       w.yOffset,       w.anonymous};
}
