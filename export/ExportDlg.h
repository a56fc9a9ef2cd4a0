#pragma once
// The export dialog of one document window.

#include "export/formatRows.h"
#include "ui_ExportDlg.h"

#include <QDialog>

class CFigContext;
class ExportOptions;
class QTChildFrm;

class ExportDlg : public QDialog {
  Q_OBJECT
public:
  explicit ExportDlg(QWidget *parent = nullptr, Qt::WindowFlags flags = {});
  ~ExportDlg() override;

  void setFigContext(CFigContext *doc);
  void setPathAndName(const QString &path);
  void doExport(bool again);
  void doExportAgain() { doExport(true); }

  bool exportedOnce = false;

public slots:
  void pageChanged(int index);
  void paramChanged();

protected:
  Ui_ExportDlgForm ui;
  CFigContext *figContext = nullptr;                     // borrows: the bound document
  ExportOptions *formatOptions[EXPORT_FORMAT_ROWS] = {}; // owns each
};
