#pragma once
// The "Path points" dialog of a polyline or spline: its centre and every
// point typed in the unit of the value dialogs, each commit one undo step.

#include "attributes/valueDialog.h"
#include "ui_PointsDlg.h"

class FigObject;
class FigPath;

class PointsDlg : public ValueDialog {
  Q_OBJECT
public:
  PointsDlg(QWidget *parent, Qt::WindowFlags flags, CFigContext *context);

public slots:
  // Moves the object so that the centre of its bounds lands on the fields.
  void onCenter(double value);
  // Moves one point to the typed cell; a cell that is no number is ignored.
  void onChangePoint(int row, int column);
  // Shows the point of the current row with the selected-point marker.
  void onActivatePoint(int currentRow, int currentColumn, int previousRow, int previousColumn);

protected:
  QList<CoordField *> fields() override;
  void fillValues() override;

private:
  void fillCenter();
  // The number of rows: a closed polyline does not show its closing point.
  int shownPoints() const;

  Ui::PointsDlg ui;
  FigObject *object_ = nullptr; // borrows: the bound polyline or spline, or null
  FigPath *path_ = nullptr;     // borrows: its point chain
  CoordField centerX_;
  CoordField centerY_;
};
