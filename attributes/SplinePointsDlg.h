#pragma once
// The "Path points" dialog of the current spline: the centre of its bounds,
// and a table of its points with the shape factor of each. A typed centre
// moves the spline, a typed cell moves one point or sets one shape factor;
// each as one undo step.

#include "attributes/valueDialog.h"
#include "ui_SplinePointsDlg.h"

class FigSpline;

class SplinePointsDlg : public ValueDialog {
  Q_OBJECT
public:
  SplinePointsDlg(QWidget *parent, Qt::WindowFlags flags, CFigContext *context);

public slots:
  void onCenter(double value);
  void onChangePoint(int row, int column);
  void onActivatePoint(int currentRow, int currentColumn, int previousRow, int previousColumn);

protected:
  QList<CoordField *> fields() override;
  // The centre, then the table.
  void fillValues() override;

private:
  void fillCenter();
  void fillTable();
  // The bound spline while it is still the document's current object.
  FigSpline *spline() const;
  void onModifyCoords(int row, int column);
  void onModifyShapeFactor(int row, int column);

  Ui_SplinePointsDlg ui;
  FigSpline *spline_ = nullptr; // borrows: the bound spline, or null
  CoordField centerX_, centerY_;
};
