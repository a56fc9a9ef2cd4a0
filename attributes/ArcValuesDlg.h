#pragma once
// The "Arc points" dialog of the current arc: its centre and its three
// points. A typed point moves that point (the arc is drawn through the three
// again), a typed centre moves the whole arc; each as one undo step.

#include "attributes/valueDialog.h"
#include "ui_ArcValuesDlg.h"

class FigArc;

class ArcValuesDlg : public ValueDialog {
  Q_OBJECT
public:
  ArcValuesDlg(QWidget *parent, Qt::WindowFlags flags, CFigContext *context);

public slots:
  void onCenter(double value);
  void onPoint1(double value);
  void onPoint2(double value);
  void onPoint3(double value);

protected:
  QList<CoordField *> fields() override;
  void fillValues() override;

private:
  // Moves point index (0..2) to the pair (x, y) shows.
  void movePoint(int index, const CoordField &x, const CoordField &y);

  Ui_ArcValuesDlg ui;
  FigArc *arc_ = nullptr; // borrows: the bound arc, or null
  CoordField centerX_, centerY_, point1X_, point1Y_, point2X_, point2Y_, point3X_, point3Y_;
};
