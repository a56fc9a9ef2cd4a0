#pragma once
// Page, grid and zoom dialog; its controls come with the page setup.

#include <QDialog>

class CFigContext;
class QComboBox;

class MetricsDlg : public QDialog {
  Q_OBJECT
public:
  explicit MetricsDlg(QWidget *parent = nullptr, Qt::WindowFlags flags = Qt::WindowFlags());

  QComboBox *getZoomControl() const { return zoomCombo_; }
  void showPageSettings(CFigContext *ctx);
  void showGridSettings(CFigContext *ctx);

public slots:
  void onEditZoom();

signals:
  void unitChanged(int unit);
  void gridDeleted(int grid);

private:
  QComboBox *zoomCombo_; // borrows: child widget
};
