#pragma once
// The "PdfTeX" row: a PDF graphics part and its LaTeX text part.

#include "export/TexPartsOptions.h"

class PdftexOptions : public TexPartsOptions {
  Q_OBJECT
public:
  explicit PdftexOptions(Ui_ExportDlgForm *form);

public slots:
  void onUseDefaultPdftexOverlayFile(bool checked) { useDefaultOverlayClicked(checked); }
};
