/*
 * Hands the widgets of the PdfTeX page to TexPartsOptions, together with the names "pdftex",
 * "pdftex_t" and "pdf"; the export logic is all in that base.
 */
#include "export/PdftexOptions.h"

#include "ui_ExportDlg.h"

namespace {
// Called while the base's arguments are built, so it uses only the form.
TexPartsWidgets pdftexPage(Ui_ExportDlgForm *form) {
  TexPartsWidgets w;
  w.mode = form->cbPdfTexMode;
  w.title = form->pdftexTitle;
  w.useDefaultOverlay = form->useDefaultPdftexOverlayFile;
  w.overlay = form->pdftexOverlay;
  w.noFontspec = form->pdftexNoFontspec;
  w.encoding = form->cbPdftexEncoding;
  return w;
}
} // namespace

PdftexOptions::PdftexOptions(Ui_ExportDlgForm *form)
    : TexPartsOptions(form, pdftexPage(form),
                      {QStringLiteral("pdftex"), QStringLiteral("pdftex_t"), QStringLiteral("pdf")},
                      QStringLiteral("pdf")) {}
