#pragma once
// Encapsulated PostScript: one fig2dev run with the language "eps", or, with
// "Use LaTeX for rendering LaTeX formatted texts", the shared LaTeX route
// ending in "dvips -E". The options live in the widgets of the EPS page.

#include "export/ExportOptions.h"
#include "export/texRoute.h"

class EpsOptions : public ExportOptions {
  Q_OBJECT
public:
  explicit EpsOptions(Ui_ExportDlgForm *form);

  // Binds doc and sets the bounding-box size to the figure's size at the
  // current magnification, in the document's unit.
  void initializeValues(CFigContext *doc) override;
  Fig2devParameters getFig2devParameters() override;
  QString getExtension() override;
  // Plain run or LaTeX route; then the PostScript viewer when asked for and
  // the export file was written.
  bool doExport(const QString &figFile, const QString &exportFile) override;

  bool doExportUsingLatex(const QString &figFile, const QString &exportFile);
  // What the LaTeX route receives for this export.
  TexRouteRequest texRouteRequest(const QString &figFile, const QString &exportFile);

public slots:
  // The LaTeX route ignores every option of the page but the envelope, so
  // ticking it disables them; the box fields also follow "Automatic".
  void setWidgetState() override;

private:
  void updateBoundingBoxFields();
};
