#pragma once
// The export rows for vector, plotter and canvas output: CGM, DXF, Metafile
// (EMF) and PTK (Perl/Tk canvas). None of their drivers takes a border
// ("-b") or a background colour ("-g"); their setWidgetState keeps those
// general options out of the parameters.

#include "export/ExportOptions.h"

class CgmOptions : public ExportOptions {
  Q_OBJECT
public:
  explicit CgmOptions(Ui_ExportDlgForm *form);
  void setWidgetState() override;
  Fig2devParameters getFig2devParameters() override;
  QString getExtension() override;
  // Binary output needs ralcgm: without it fig2dev aborts and leaves an
  // empty file, so the export refuses before running anything.
  bool doExport(const QString &figFile, const QString &exportFile) override;
};

class DxfOptions : public ExportOptions {
  Q_OBJECT
public:
  explicit DxfOptions(Ui_ExportDlgForm *form);
  // Switches the general " -m" off: the DXF driver's own " -m" carries the
  // magnification together with the offset.
  void initializeValues(CFigContext *doc) override;
  void setWidgetState() override;
  Fig2devParameters getFig2devParameters() override;
  QString getExtension() override;
};

class EmfOptions : public ExportOptions {
  Q_OBJECT
public:
  explicit EmfOptions(Ui_ExportDlgForm *form);
  void setWidgetState() override;
  Fig2devParameters getFig2devParameters() override;
  QString getExtension() override;
};

class PtkOptions : public ExportOptions {
  Q_OBJECT
public:
  // Fills the paper list, item i being paper index i.
  explicit PtkOptions(Ui_ExportDlgForm *form);
  // Selects the document's paper and orientation.
  void initializeValues(CFigContext *doc) override;
  void setWidgetState() override;
  // Also enables the paper list exactly while "full page" is ticked.
  Fig2devParameters getFig2devParameters() override;
  QString getExtension() override;
};
