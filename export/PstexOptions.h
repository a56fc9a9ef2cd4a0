#pragma once
// The "PsTeX" row: a PostScript graphics part and its LaTeX text part.

#include "export/TexPartsOptions.h"

class PstexOptions : public TexPartsOptions {
  Q_OBJECT
public:
  explicit PstexOptions(Ui_ExportDlgForm *form);

public slots:
  void onUseDefaultPstexOverlayFile(bool checked) { useDefaultOverlayClicked(checked); }
};
