#pragma once
// The "Grid and Metrics" dialog: page setup, zoom and rulers of the active
// document, the grid choice with the user's own grids, and the preferences
// that go with them. It is not bound to a document: every action works on
// the active one when it runs and on the preferences at once; there is no OK
// step.

#include "ui_MetricsDlg.h"

#include <QColor>
#include <QDialog>
#include <QString>

class CFigContext;
class DocumentView;
class EditorWindow;
class QComboBox;

// What the dialog applies to every document window.
// Sets the window's document's grid to "None".
void resetGrid(DocumentView *view);
// Takes the resolution at 100 % anew and shows the document at it.
void updateForZoom(DocumentView *view);
// Shows or hides the rulers as the preferences say.
void addRulers(DocumentView *view);

class MetricsDlg : public QDialog {
  Q_OBJECT
public:
  // parent is the main window (an EditorWindow) or null.
  explicit MetricsDlg(QWidget *parent = nullptr, Qt::WindowFlags flags = Qt::WindowFlags());
  ~MetricsDlg() override;

  QComboBox *getZoomControl() const { return ui.zoom; }
  // Loads the page, zoom and ruler controls; nothing for null.
  void showPageSettings(CFigContext *ctx);
  // Loads the grid controls; nothing for null.
  void showGridSettings(CFigContext *ctx);
  // Shows a zoom percentage in both zoom combo boxes.
  void setZoom(float percent);
  void updatePageSizes(CFigContext *ctx);
  // Rebuilds the grid list and the main window's grid menu.
  void fillGridTypes();
  void setWidgetStates();
  // False, after one warning per grid, while a grid has step size 0.
  bool validate();
  void done(int r) override;

  Ui_MetricsDlgForm ui;

signals:
  void unitChanged(int newValue);
  void gridDeleted(int grid);

public slots:
  void onGridMode(int index);
  void onStepSize(double value);
  void onPenStyle(int index);
  void onMagnetMode(int index);
  void onSnapToGridUsingLineWidth(int state);
  void onUnit(int index);
  void onOpenCustomGridDlg(bool checked);
  void onDeleteCustomGrid(bool checked);
  void onCustomGridNameChanged(const QString &text);
  void onZoom(int index);
  void onEditZoom();
  void onDpi(double value);
  void onBackgroundColor(bool checked);
  void onGridColor(bool checked);
  void onPageFormat(int index);
  void onOrientation(int index);
  void onShowMargin(int state);
  void onHorzRuler(int state);
  void onVertRuler(int state);
  void onFontBase(int state);
  void onDpiAtZoom100(int index);

private:
  void connectGridSignals();
  void disconnectGridSignals();
  void connectPageSignals();
  void disconnectPageSignals();
  // The active document, or null.
  CFigContext *document() const;
  DocumentView *activeView() const;
  void applyToDocuments(void (*fn)(DocumentView *));
  // Fits the drawing into the active window ("fit to page").
  void fitToDrawing(CFigContext *ctx);
  // Makes the zoom the document's and redraws what shows it.
  void applyZoom(CFigContext *ctx, float zoom);

  EditorWindow *mainFrame; // borrows: the main window, or null
};
