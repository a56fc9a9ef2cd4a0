#pragma once
// Raster export in eight formats, drawn one of two ways, chosen by the tab of
// the Bitmap page: "Use LaTeX rendering" (the shared LaTeX route, rasterised
// by GhostScript at the chosen resolution; only the formats GhostScript
// writes) or "Use default rendering" (one fig2dev run with its own bitmap
// options).

#include "export/ExportOptions.h"
#include "export/texRoute.h"

class QRadioButton;

class BitmapOptions : public ExportOptions {
  Q_OBJECT
public:
  explicit BitmapOptions(Ui_ExportDlgForm *form);

  // "gif", "jpeg", "pcx", "png", "ppm", "tiff", "xbm" or "xpm" by the first
  // checked format button; empty when none is.
  QString selectedImageFormat() const;
  // The GhostScript device that writes format; empty for a format only
  // fig2dev writes.
  static QString gsDevice(const QString &format);

  Fig2devParameters getFig2devParameters() override;
  // The extension of the selected format.
  QString getExtension() override;
  bool doExport(const QString &figFile, const QString &exportFile) override;

  bool doExportUsingLatex(const QString &figFile, const QString &exportFile);
  // What the LaTeX route receives for this export.
  TexRouteRequest texRouteRequest(const QString &figFile, const QString &exportFile);

public slots:
  // On the LaTeX tab the formats without a GhostScript device are disabled,
  // and a selected one gives way to PNG.
  void setWidgetState() override;

private:
  bool latexRendering() const;
  // The quality and transparent-colour fields serve only JPEG and GIF.
  void updateFormatFields();

  // borrows each: the form's format buttons, in the order of the format table
  QList<QRadioButton *> formatButtons_;
};
