/*
 * Shows the current ellipse's centre, radii and diameters and turns a typed value into a move or a
 * reshape of that object. The constructor binds the object once, fills the fields and only then
 * connects them. Radius and diameter edits meet in changeValues, which works out the shift and
 * commits it as one action, while the centre goes through moveBy. With no ellipse bound, the
 * fields are cleared and the value slots return at once.
 */
#include "attributes/EllipseValuesDlg.h"
#include "attributes/uiHelper.h"

#include "edit/pointActions.h"
#include "model/FigContext.h"
#include "model/FigObjects.h"
#include "model/u_geom.h"

#include <QDoubleSpinBox>

namespace {

bool isCircle(const FigEllipse *e) {
  return e->subType == T_CIRCLE_BY_RAD || e->subType == T_CIRCLE_BY_DIA;
}

} // namespace

EllipseValuesDlg::EllipseValuesDlg(QWidget *parent, Qt::WindowFlags flags, CFigContext *context)
    : ValueDialog(parent, flags, context) {
  ui.setupUi(this);
  keepEnterInFields(this);
  connect(ui.buttonBox, &QDialogButtonBox::rejected, this, &QDialog::reject);
  centerX_ = CoordField(ui.centerX, true);
  centerY_ = CoordField(ui.centerY, false);
  radius1_ = CoordField(ui.radius1, true, CoordField::Length);
  radius2_ = CoordField(ui.radius2, false, CoordField::Length);
  diameter1_ = CoordField(ui.diameter1, true, CoordField::Length);
  diameter2_ = CoordField(ui.diameter2, false, CoordField::Length);
  for (CoordField *field : fields())
    field->setup(document_);
  setupUnit(ui.cbUnit);

  FigObject *current = document_ ? document_->curObject : nullptr;
  if (current && current->objectType == O_ELLIPSE)
    ellipse_ = static_cast<FigEllipse *>(current);
  // Filled before the connections below, so that showing the stored values does not call the slots
  // as if they had been typed.
  fillValues();

  connectUnit(ui.cbUnit);
  connect(ui.centerX, &QDoubleSpinBox::valueChanged, this, &EllipseValuesDlg::onCenter);
  connect(ui.centerY, &QDoubleSpinBox::valueChanged, this, &EllipseValuesDlg::onCenter);
  connect(ui.radius1, &QDoubleSpinBox::valueChanged, this, &EllipseValuesDlg::onRadius);
  connect(ui.radius2, &QDoubleSpinBox::valueChanged, this, &EllipseValuesDlg::onRadius);
  connect(ui.diameter1, &QDoubleSpinBox::valueChanged, this, &EllipseValuesDlg::onDiameter);
  connect(ui.diameter2, &QDoubleSpinBox::valueChanged, this, &EllipseValuesDlg::onDiameter);
}

QList<CoordField *> EllipseValuesDlg::fields() {
  return {&centerX_, &centerY_, &radius1_, &radius2_, &diameter1_, &diameter2_};
}

void EllipseValuesDlg::fillValues() {
  if (!ellipse_) {
    for (CoordField *field : fields())
      field->clear();
    return;
  }
  centerX_.show(document_, ellipse_->center.x);
  centerY_.show(document_, ellipse_->center.y);
  radius1_.show(document_, ellipse_->radii.x);
  diameter1_.show(document_, 2.0 * ellipse_->radii.x);
  const bool circle = isCircle(ellipse_);
  // A circle has one radius to type, so the second pair is emptied and disabled; changeValues
  // ignores ry for it.
  if (circle) {
    radius2_.clear();
    diameter2_.clear();
  } else {
    radius2_.show(document_, ellipse_->radii.y);
    diameter2_.show(document_, 2.0 * ellipse_->radii.y);
  }
  ui.radius2->setEnabled(!circle);
  ui.diameter2->setEnabled(!circle);
}

void EllipseValuesDlg::onCenter(double) {
  if (!ellipse_)
    return;
  const int dx = centerX_.coord(document_) - ellipse_->center.x;
  const int dy = centerY_.coord(document_) - ellipse_->center.y;
  // The other fields still hold: a move changes no radius.
  moveBy(ellipse_, dx, dy);
}

void EllipseValuesDlg::onRadius(double) {
  if (!ellipse_)
    return;
  changeValues(radius1_.coord(document_), radius2_.coord(document_));
}

void EllipseValuesDlg::onDiameter(double) {
  if (!ellipse_)
    return;
  // Radii are whole units, so halving drops the remainder: a diameter of 101 gives radius 50.
  changeValues(diameter1_.coord(document_) / 2, diameter2_.coord(document_) / 2);
}

// The callers have checked that ellipse_ is bound. For an ellipse (dx, dy) is the change of the
// two radii, for a circle it is the shift of the end point.
void EllipseValuesDlg::changeValues(int rx, int ry) {
  int dx = 0;
  int dy = 0;
  switch (ellipse_->subType) {
  case T_ELLIPSE_BY_RAD:
  case T_ELLIPSE_BY_DIA:
    dx = rx - ellipse_->radii.x;
    dy = ry - ellipse_->radii.y;
    break;
  case T_CIRCLE_BY_RAD:
  case T_CIRCLE_BY_DIA: {
    // The end point goes out along the ray from the centre through it; a
    // circle whose end sits on its centre has no ray and keeps its radius.
    int cx = ellipse_->center.x;
    int cy = ellipse_->center.y;
    int ex = ellipse_->end.x;
    int ey = ellipse_->end.y;
    // Works on copies, so the circle itself changes only through the action below. With centre (0,
    // 0), end (30, 40) and radius 50, a typed 100 lengthens the ray by 50 to (60, 80), giving dx
    // 30 and dy 40.
    lengthen_dash(&cx, &cy, &ex, &ey, rx - ellipse_->radii.x, false, true);
    dx = ex - ellipse_->end.x;
    dy = ey - ellipse_->end.y;
    break;
  }
  default:
    return;
  }
  // Radii that are already the object's own change nothing: no step.
  if (dx == 0 && dy == 0)
    return;
  const QList<FigObject *> linked = linkedToPoint(ellipse_);
  auto *action = new MoveEllipsePointAction(ellipse_, document_->getWorkingRoot(), -1, dx, dy);
  action->refreshObjects = linked;
  // The refill brings the radius and diameter fields back into step, since only one of them was
  // typed.
  if (commit(ellipse_, action, linked))
    fillValues();
}
