/*
 * Supplies the PsTeX page's widgets and names to TexPartsOptions, which does the work.
 */
#include "export/PstexOptions.h"

#include "ui_ExportDlg.h"

namespace {
TexPartsWidgets pstexPage(Ui_ExportDlgForm *form) {
  TexPartsWidgets w;
  w.mode = form->cbPsTexMode;
  w.title = form->pstexTitle;
  w.useDefaultOverlay = form->useDefaultPstexOverlayFile;
  w.overlay = form->pstexOverlay;
  w.noFontspec = form->pstexNoFontspec;
  w.encoding = form->cbPstexEncoding;
  w.anonymous = form->pdfAnonymous_2;
  return w;
}
} // namespace

// The extension starts as "eps", while getExtension offers "ps" for the graphics part and
// "pstex_t" for the text part.
PstexOptions::PstexOptions(Ui_ExportDlgForm *form)
    : TexPartsOptions(form, pstexPage(form),
                      {QStringLiteral("pstex"), QStringLiteral("pstex_t"), QStringLiteral("ps")},
                      QStringLiteral("eps")) {}
