#pragma once
// The export rows that turn a figure into LaTeX picture code: Epic (epic,
// eepic, eepicemu), Pict2e and TikZ. None of the three drivers takes a
// background colour ("-g"), and epic takes no border ("-b"); their
// setWidgetState keeps those general options out of the parameters.

#include "export/ExportOptions.h"

class EpicOptions : public ExportOptions {
  Q_OBJECT
public:
  explicit EpicOptions(Ui_ExportDlgForm *form);
  void setWidgetState() override;
  Fig2devParameters getFig2devParameters() override;
  QString getExtension() override;
};

class Pict2eOptions : public ExportOptions {
  Q_OBJECT
public:
  explicit Pict2eOptions(Ui_ExportDlgForm *form);
  void setWidgetState() override;
  Fig2devParameters getFig2devParameters() override;
  QString getExtension() override;
};

class TikzOptions : public ExportOptions {
  Q_OBJECT
public:
  explicit TikzOptions(Ui_ExportDlgForm *form);
  void setWidgetState() override;
  Fig2devParameters getFig2devParameters() override;
  QString getExtension() override;
};
