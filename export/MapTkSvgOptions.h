#pragma once
// The options of fig2dev's HTML image map, Tk canvas and SVG outputs. Each
// reads only its own page of the shared form, exports with the base's single
// fig2dev run and switches off the general widgets whose options its driver
// does not take.

#include "export/ExportOptions.h"

class MapOptions : public ExportOptions {
  Q_OBJECT
public:
  explicit MapOptions(Ui_ExportDlgForm *form);
  void setWidgetState() override;
  Fig2devParameters getFig2devParameters() override;
  QString getExtension() override;
};

// Takes its orientation and paper from the document each time it is bound.
class TkOptions : public ExportOptions {
  Q_OBJECT
public:
  explicit TkOptions(Ui_ExportDlgForm *form);
  void initializeValues(CFigContext *doc) override;
  void setWidgetState() override;
  // Also enables the paper list exactly while a full-page canvas is asked.
  Fig2devParameters getFig2devParameters() override;
  QString getExtension() override;
};

class SvgOptions : public ExportOptions {
  Q_OBJECT
public:
  explicit SvgOptions(Ui_ExportDlgForm *form);
  void setWidgetState() override;
  Fig2devParameters getFig2devParameters() override;
  QString getExtension() override;
};
