#pragma once
// The options of the picture languages fig2dev writes for TeX and its
// relatives: LaTeX picture, PicTeX, PSTricks, MetaPost, MetaFont and pic.
// Each reads only its own page of the shared form and exports with the
// base's single fig2dev run. None of these drivers takes a background
// colour, a border of the general group or a grid, so those widgets are
// switched off while one of these formats is shown.

#include "export/ExportOptions.h"

class LatexOptions : public ExportOptions {
  Q_OBJECT
public:
  explicit LatexOptions(Ui_ExportDlgForm *form);
  void setWidgetState() override;
  Fig2devParameters getFig2devParameters() override;
  QString getExtension() override;
};

class PictexOptions : public ExportOptions {
  Q_OBJECT
public:
  explicit PictexOptions(Ui_ExportDlgForm *form);
  void setWidgetState() override;
  Fig2devParameters getFig2devParameters() override;
  QString getExtension() override;
};

class PstricksOptions : public ExportOptions {
  Q_OBJECT
public:
  explicit PstricksOptions(Ui_ExportDlgForm *form);
  void setWidgetState() override;
  Fig2devParameters getFig2devParameters() override;
  QString getExtension() override;
};

class MetapostOptions : public ExportOptions {
  Q_OBJECT
public:
  explicit MetapostOptions(Ui_ExportDlgForm *form);
  void setWidgetState() override;
  Fig2devParameters getFig2devParameters() override;
  QString getExtension() override;
};

class MetafontOptions : public ExportOptions {
  Q_OBJECT
public:
  explicit MetafontOptions(Ui_ExportDlgForm *form);
  void setWidgetState() override;
  Fig2devParameters getFig2devParameters() override;
  QString getExtension() override;
};

class PicOptions : public ExportOptions {
  Q_OBJECT
public:
  explicit PicOptions(Ui_ExportDlgForm *form);
  void setWidgetState() override;
  Fig2devParameters getFig2devParameters() override;
  QString getExtension() override;
};
