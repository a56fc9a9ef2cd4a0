#pragma once
// The export dialog of one document window: the user picks one of the 25
// formats, sets the general, grid and format options on the one shared
// form, watches the fig2dev parameter line and starts the export. The same
// dialog repeats the last export without showing itself (Export Again).

#include "export/ExportOptions.h"
#include "export/formatRows.h"
#include "ui_ExportDlg.h"

#include <QDialog>
#include <QString>

#include <functional>

class CFigContext;
class QShowEvent;

// What the dialog asks of its document window; the window fills these in.
// Without save the dialog has no window and exports nothing.
struct ExportWindowCalls {
  // Saves the figure (Save As for one never saved); true when it was written.
  std::function<bool()> save;
  // The figure's file name without its folder, for the save question.
  std::function<QString()> userFriendlyCurrentFile;
  // The figure's file path (a made-up name while it was never saved).
  std::function<QString()> currentFilePath;
  // The figure was never saved: no file of it exists.
  std::function<bool()> untitled;
};

class ExportDlg : public QDialog {
  Q_OBJECT
public:
  explicit ExportDlg(QWidget *parent = nullptr, Qt::WindowFlags flags = {});
  ~ExportDlg() override;
  ExportDlg(const ExportDlg &) = delete;
  ExportDlg &operator=(const ExportDlg &) = delete;

  void setWindowCalls(const ExportWindowCalls &calls) { window = calls; }

  // Binds doc to the dialog and to every option object.
  void setFigContext(CFigContext *doc);
  // Stores the document path and hands the export base name to every
  // option object.
  void setPathAndName(const QString &path);
  // One export run; with again it repeats the last one into the remembered
  // export file without asking.
  void doExport(bool again);
  void doExportAgain() { doExport(true); }

  // The option object of a row; null for a row without one.
  ExportOptions *options(int row) const;
  // Puts options (owned from now on; null allowed) in place of the row's
  // object, which is deleted. For tests that watch what the dialog does.
  void replaceOptions(int row, ExportOptions *options);
  Ui_ExportDlgForm *form() { return &ui; }
  const QString &exportFileName() const { return exportFile; }

  // An export run has reached an option object's export; Export Again
  // shows the dialog until then.
  bool exportedOnce = false;

public slots:
  void pageChanged(int index);
  void paramChanged();
  void accept() override;
  void reject() override;

protected:
  void showEvent(QShowEvent *event) override;

private:
  // Every input widget of the general and grid groups and of the pages
  // refreshes the parameter line, but those whose options are no fig2dev
  // parameters.
  void connectParameterWidgets();
  // Saves for the run; false, after saying so, when the figure was not
  // written.
  bool saveForExport();
  // The base name a document path gives before any export.
  static QString baseNameOfPath(const QString &path);

  Ui_ExportDlgForm ui;
  ExportWindowCalls window;
  CFigContext *figContext = nullptr;                     // borrows: the bound document
  ExportOptions *formatOptions[EXPORT_FORMAT_ROWS] = {}; // owns each
  QString formatTitles[EXPORT_FORMAT_ROWS];
  QString docPath;
  QString baseName;
  QString exportFile;
  int rowAtShow = EXPORT_DEFAULT_ROW;
  const int defaultRow = EXPORT_DEFAULT_ROW;
  FigureBoundsCache figureBounds; // of the bound drawing, for every option object
};
