#pragma once
// The "Ellipse values" dialog of the current ellipse or circle: its centre,
// its two radii and its two diameters. A typed radius or diameter reshapes
// the object, a typed centre moves it; each as one undo step.

#include "attributes/valueDialog.h"
#include "ui_EllipseValuesDlg.h"

class FigEllipse;

class EllipseValuesDlg : public ValueDialog {
  Q_OBJECT
public:
  EllipseValuesDlg(QWidget *parent, Qt::WindowFlags flags, CFigContext *context);

public slots:
  void onCenter(double value);
  void onRadius(double value);
  void onDiameter(double value);

protected:
  QList<CoordField *> fields() override;
  void fillValues() override;

private:
  // Gives the object the radii (rx, ry) in FIG units; a circle takes rx only.
  void changeValues(int rx, int ry);

  Ui_EllipseValuesDlg ui;
  FigEllipse *ellipse_ = nullptr; // borrows: the bound ellipse, or null
  CoordField centerX_, centerY_, radius1_, radius2_, diameter1_, diameter2_;
};
