#pragma once
// The options of fig2dev's plotter outputs, IBM-GL (HP-GL) and Gerber. Each
// reads only its own page of the shared form, exports with the base's single
// fig2dev run and switches off the general widgets whose options its driver
// does not take.

#include "export/ExportOptions.h"

class IbmglOptions : public ExportOptions {
  Q_OBJECT
public:
  explicit IbmglOptions(Ui_ExportDlgForm *form);
  void setWidgetState() override;
  Fig2devParameters getFig2devParameters() override;
  QString getExtension() override;
};

class GbxOptions : public ExportOptions {
  Q_OBJECT
public:
  explicit GbxOptions(Ui_ExportDlgForm *form);
  void setWidgetState() override;
  Fig2devParameters getFig2devParameters() override;
  QString getExtension() override;
};
