#pragma once
// The "PDF" row: fig2dev's pdf language, or the LaTeX route through
// pdflatex.

#include "export/PaperPageOptions.h"

class PdfOptions : public PaperPageOptions {
  Q_OBJECT
public:
  explicit PdfOptions(Ui_ExportDlgForm *form);

  bool doExportUsingPdftex(const QString &figFile, const QString &exportFile) {
    return exportThroughLatex(figFile, exportFile);
  }

public slots:
  // The magnification fitting the drawing on this page's paper, while this
  // page is shown.
  void onExportFitToPage(bool checked = false);

protected:
  void showExport(const QString &file) override;
  QList<QWidget *> plainRouteWidgets() const override;
};
