#pragma once
// The "Custom" export row: any fig2dev parameters the user types, behind the
// general options. The typed text names the output language itself ("-L
// svg"); it is kept in the settings under "fig2dev parameters", so every
// document window's dialog and the next program run show it.

#include "export/ExportOptions.h"

// The settings key of the typed parameters.
extern const char *const CUSTOM_PARAMETERS_KEY;

class CustomOptions : public ExportOptions {
  Q_OBJECT
public:
  explicit CustomOptions(Ui_ExportDlgForm *form);
  // Loads the stored text into the line edit, then binds doc.
  void initializeValues(CFigContext *doc) override;
  // Stores the typed text (while a document is bound) and splits it into
  // arguments like a command line, never through a shell.
  Fig2devParameters getFig2devParameters() override;
  // One fig2dev run. The copy of the figure fig2dev reads is encoded for
  // the language the text names with "-L", or else for the export file's
  // suffix.
  bool doExport(const QString &figFile, const QString &exportFile) override;

private:
  // The text as last loaded or stored: the line is refreshed after every
  // option change, and a settings write each time would cost milliseconds.
  QString storedText;
};
