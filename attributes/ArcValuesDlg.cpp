#include "attributes/ArcValuesDlg.h"
#include "attributes/uiHelper.h"

#include "edit/pointActions.h"
#include "model/FigContext.h"
#include "model/FigObjects.h"
#include "model/gfx_math.h"

#include <QDoubleSpinBox>

namespace {

// The whole-unit offset that takes a fractional centre coordinate to the
// typed one, rounded half away from zero. A field the user left alone
// moves nothing, even when the centre has a fraction it cannot show.
int centerOffset(CFigContext *ctx, const CoordField &field, float present) {
  if (!field.touched())
    return 0;
  return round2(float(field.coord(ctx)) - present);
}

} // namespace

ArcValuesDlg::ArcValuesDlg(QWidget *parent, Qt::WindowFlags flags, CFigContext *context)
    : ValueDialog(parent, flags, context) {
  ui.setupUi(this);
  keepEnterInFields(this);
  connect(ui.buttonBox, &QDialogButtonBox::rejected, this, &QDialog::reject);
  centerX_ = CoordField(ui.centerX, true);
  centerY_ = CoordField(ui.centerY, false);
  point1X_ = CoordField(ui.point1X, true);
  point1Y_ = CoordField(ui.point1Y, false);
  point2X_ = CoordField(ui.point2X, true);
  point2Y_ = CoordField(ui.point2Y, false);
  point3X_ = CoordField(ui.point3X, true);
  point3Y_ = CoordField(ui.point3Y, false);
  for (CoordField *field : fields())
    field->setup(document_);
  setupUnit(ui.cbUnit);

  FigObject *current = document_ ? document_->curObject : nullptr;
  if (current && current->objectType == O_ARC)
    arc_ = static_cast<FigArc *>(current);
  fillValues();

  connectUnit(ui.cbUnit);
  const auto bind = [this](QDoubleSpinBox *box, void (ArcValuesDlg::*slot)(double)) {
    connect(box, &QDoubleSpinBox::valueChanged, this, slot);
  };
  bind(ui.centerX, &ArcValuesDlg::onCenter);
  bind(ui.centerY, &ArcValuesDlg::onCenter);
  bind(ui.point1X, &ArcValuesDlg::onPoint1);
  bind(ui.point1Y, &ArcValuesDlg::onPoint1);
  bind(ui.point2X, &ArcValuesDlg::onPoint2);
  bind(ui.point2Y, &ArcValuesDlg::onPoint2);
  bind(ui.point3X, &ArcValuesDlg::onPoint3);
  bind(ui.point3Y, &ArcValuesDlg::onPoint3);
}

QList<CoordField *> ArcValuesDlg::fields() {
  return {&centerX_, &centerY_, &point1X_, &point1Y_, &point2X_, &point2Y_, &point3X_, &point3Y_};
}

void ArcValuesDlg::fillValues() {
  if (!arc_) {
    for (CoordField *field : fields())
      field->clear();
    return;
  }
  // The centre is computed and may hold a fraction: it shows it.
  centerX_.show(document_, double(arc_->centerX));
  centerY_.show(document_, double(arc_->centerY));
  CoordField *points[3][2] = {
      {&point1X_, &point1Y_}, {&point2X_, &point2Y_}, {&point3X_, &point3Y_}};
  for (int i = 0; i < 3; ++i) {
    points[i][0]->show(document_, arc_->point[i].x);
    points[i][1]->show(document_, arc_->point[i].y);
  }
}

void ArcValuesDlg::onCenter(double) {
  if (!arc_)
    return;
  const int dx = centerOffset(document_, centerX_, arc_->centerX);
  const int dy = centerOffset(document_, centerY_, arc_->centerY);
  if (moveBy(arc_, dx, dy))
    fillValues();
}

void ArcValuesDlg::movePoint(int index, const CoordField &x, const CoordField &y) {
  if (!arc_)
    return;
  const FigPoint &p = arc_->point[index];
  const int dx = x.coord(document_) - p.x;
  const int dy = y.coord(document_) - p.y;
  if (dx == 0 && dy == 0)
    return;
  auto *action = new MoveArcPointAction(arc_, document_->getWorkingRoot(), index, dx, dy);
  // A point the arc cannot take records nothing; either way the fields
  // show the arc as it is.
  commit(arc_, action);
  fillValues();
}

void ArcValuesDlg::onPoint1(double) {
  movePoint(0, point1X_, point1Y_);
}
void ArcValuesDlg::onPoint2(double) {
  movePoint(1, point2X_, point2Y_);
}
void ArcValuesDlg::onPoint3(double) {
  movePoint(2, point3X_, point3Y_);
}
