#pragma once
// The "Postscript" row: fig2dev's ps language, or the LaTeX route through
// latex and dvips.

#include "export/PaperPageOptions.h"

class PostScriptOptions : public PaperPageOptions {
  Q_OBJECT
public:
  explicit PostScriptOptions(Ui_ExportDlgForm *form);

  bool doExportUsingLatex(const QString &figFile, const QString &exportFile) {
    return exportThroughLatex(figFile, exportFile);
  }

public slots:
  // The magnification fitting the drawing on this page's paper; the PDF row
  // answers the click while its own page is shown.
  void onExportFitToPage(bool checked = false);

protected:
  void showExport(const QString &file) override;
  QList<QWidget *> plainRouteWidgets() const override;
};
