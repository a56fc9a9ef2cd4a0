/*
 * Binds the form's PostScript page to the shared paper page logic. The constructor hands the base
 * a table of the page's widgets, the name "ps" and PostScript as the LaTeX route's result; the
 * overrides then supply the PostScript viewer and the widgets of the plain route.
 */
#include "export/PostScriptOptions.h"

#include "fig/externalPrograms.h"
#include "ui_ExportDlg.h"

namespace {
// A free function, since it runs while the base is still being constructed and the member w does
// not exist yet.
PaperPageWidgets postScriptPage(Ui_ExportDlgForm *form) {
  PaperPageWidgets w;
  w.page = form->ps;
  w.paper = form->cbPsPageFormat;
  w.orientation = form->cbOrientation;
  w.justification = form->cbJustification;
  w.multiplePages = form->cbMultiplePages;
  w.overlapMargins = form->overlapMargins;
  w.preview = form->cbPsPreview;
  w.grayscale = form->psGrayscale;
  w.title = form->psTitle;
  w.xOffset = form->xOffset;
  w.yOffset = form->yOffset;
  w.openInViewer = form->psOpenInViewer;
  w.useLatex = form->psUseLatex;
  w.openTexEnvelope = form->psOpenTexEnvelope;
  w.anonymous = form->psAnonymous;
  return w;
}
} // namespace

PostScriptOptions::PostScriptOptions(Ui_ExportDlgForm *form)
    : PaperPageOptions(form, postScriptPage(form), QStringLiteral("ps"),
                       TexRouteOutput::PostScript) {
  connect(form->btFitToPage, &QPushButton::clicked, this, &PostScriptOptions::onExportFitToPage);
}

void PostScriptOptions::onExportFitToPage(bool) {
  if (form->stackedWidget->currentWidget() == form->pdf)
    return;
  fitToPage();
}

void PostScriptOptions::showExport(const QString &file) {
  showPostscript(file);
}

// Leaves out the viewer, LaTeX and TeX envelope boxes of the page.
QList<QWidget *> PostScriptOptions::plainRouteWidgets() const {
  return {w.paper,     w.orientation, w.justification, w.multiplePages, w.overlapMargins, w.preview,
          w.grayscale, w.title,       w.xOffset,       w.yOffset,       w.anonymous};
}
