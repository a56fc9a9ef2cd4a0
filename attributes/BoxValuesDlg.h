#pragma once
// The "Box points" dialog of the current box, rounded box or picture: its
// centre, its width and height and its four corners. The centre and the
// corners move the whole box; width and height resize it about its centre,
// and a size below one unit is refused.
// Each committed field is one undo step.

#include "attributes/valueDialog.h"
#include "ui_BoxValuesDlg.h"

class FigLine;
class FigPoint;

class BoxValuesDlg : public ValueDialog {
  Q_OBJECT
public:
  BoxValuesDlg(QWidget *parent, Qt::WindowFlags flags, CFigContext *context);

public slots:
  void onCenter(double value);
  void onDimension(double value);
  void onUl(double value);
  void onUr(double value);
  void onLl(double value);
  void onLr(double value);

protected:
  QList<CoordField *> fields() override;
  void fillValues() override;

private:
  // Moves the whole box so that corner lands on the pair (x, y) shows.
  void moveCorner(FigPoint *corner, const CoordField &x, const CoordField &y);

  Ui_BoxValuesDlg ui;
  FigLine *box_ = nullptr; // borrows: the bound polyline, or null
  CoordField centerX_, centerY_, width_, height_;
  CoordField ulx_, uly_, urx_, ury_, llx_, lly_, lrx_, lry_;
};
