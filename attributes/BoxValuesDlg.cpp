#include "attributes/BoxValuesDlg.h"
#include "attributes/uiHelper.h"

#include "edit/pointActions.h"
#include "model/FigContext.h"
#include "model/FigObjects.h"

#include <QDoubleSpinBox>

BoxValuesDlg::BoxValuesDlg(QWidget *parent, Qt::WindowFlags flags, CFigContext *context)
    : ValueDialog(parent, flags, context) {
  ui.setupUi(this);
  keepEnterInFields(this);
  connect(ui.buttonBox, &QDialogButtonBox::rejected, this, &QDialog::reject);
  centerX_ = CoordField(ui.centerX, true);
  centerY_ = CoordField(ui.centerY, false);
  width_ = CoordField(ui.width, true, CoordField::Length);
  height_ = CoordField(ui.height, false, CoordField::Length);
  ulx_ = CoordField(ui.ulx, true);
  uly_ = CoordField(ui.uly, false);
  urx_ = CoordField(ui.urx, true);
  ury_ = CoordField(ui.ury, false);
  llx_ = CoordField(ui.llx, true);
  lly_ = CoordField(ui.lly, false);
  lrx_ = CoordField(ui.lrx, true);
  lry_ = CoordField(ui.lry, false);
  for (CoordField *field : fields())
    field->setup(document_);
  setupUnit(ui.cbUnit);

  FigObject *current = document_ ? document_->curObject : nullptr;
  // A chain without points has no corners to show.
  if (current && current->objectType == O_POLYLINE && static_cast<FigLine *>(current)->points)
    box_ = static_cast<FigLine *>(current);
  fillValues();

  connectUnit(ui.cbUnit);
  const auto bind = [this](QDoubleSpinBox *box, void (BoxValuesDlg::*slot)(double)) {
    connect(box, &QDoubleSpinBox::valueChanged, this, slot);
  };
  bind(ui.centerX, &BoxValuesDlg::onCenter);
  bind(ui.centerY, &BoxValuesDlg::onCenter);
  bind(ui.width, &BoxValuesDlg::onDimension);
  bind(ui.height, &BoxValuesDlg::onDimension);
  bind(ui.ulx, &BoxValuesDlg::onUl);
  bind(ui.uly, &BoxValuesDlg::onUl);
  bind(ui.urx, &BoxValuesDlg::onUr);
  bind(ui.ury, &BoxValuesDlg::onUr);
  bind(ui.llx, &BoxValuesDlg::onLl);
  bind(ui.lly, &BoxValuesDlg::onLl);
  bind(ui.lrx, &BoxValuesDlg::onLr);
  bind(ui.lry, &BoxValuesDlg::onLr);
}

QList<CoordField *> BoxValuesDlg::fields() {
  return {&centerX_, &centerY_, &width_, &height_, &ulx_, &uly_,
          &urx_,     &ury_,     &llx_,   &lly_,    &lrx_, &lry_};
}

void BoxValuesDlg::fillValues() {
  if (!box_) {
    for (CoordField *field : fields())
      field->clear();
    return;
  }
  centerX_.show(document_, box_->getCenterX());
  centerY_.show(document_, box_->getCenterY());
  width_.show(document_, box_->getWidth());
  height_.show(document_, box_->getHeight());
  const struct {
    CoordField *x, *y;
    FigPoint *corner;
  } corners[] = {{&ulx_, &uly_, box_->getUpperLeft()},
                 {&urx_, &ury_, box_->getUpperRight()},
                 {&llx_, &lly_, box_->getLowerLeft()},
                 {&lrx_, &lry_, box_->getLowerRight()}};
  for (const auto &c : corners) {
    c.x->show(document_, c.corner->x);
    c.y->show(document_, c.corner->y);
  }
}

void BoxValuesDlg::onCenter(double) {
  if (!box_)
    return;
  const int dx = centerX_.coord(document_) - box_->getCenterX();
  const int dy = centerY_.coord(document_) - box_->getCenterY();
  if (moveBy(box_, dx, dy))
    fillValues();
}

void BoxValuesDlg::moveCorner(FigPoint *corner, const CoordField &x, const CoordField &y) {
  if (!box_)
    return;
  // The corner fields never reshape: the whole box follows the corner.
  if (moveBy(box_, x.coord(document_) - corner->x, y.coord(document_) - corner->y))
    fillValues();
}

void BoxValuesDlg::onUl(double) {
  if (box_)
    moveCorner(box_->getUpperLeft(), ulx_, uly_);
}

void BoxValuesDlg::onUr(double) {
  if (box_)
    moveCorner(box_->getUpperRight(), urx_, ury_);
}

void BoxValuesDlg::onLl(double) {
  if (box_)
    moveCorner(box_->getLowerLeft(), llx_, lly_);
}

void BoxValuesDlg::onLr(double) {
  if (box_)
    moveCorner(box_->getLowerRight(), lrx_, lry_);
}

void BoxValuesDlg::onDimension(double) {
  if (!box_)
    return;
  const int width = width_.coord(document_);
  const int height = height_.coord(document_);
  // Below one unit a box lies flat on a line, its corners no longer told
  // apart: such a size is refused and the fields show the box again. Only a
  // typed size counts, so that a flat box read from a file can still be
  // given a size on its other axis.
  if ((width_.touched() && width < 1) || (height_.touched() && height < 1)) {
    fillValues();
    return;
  }
  const int dw = width - box_->getWidth();
  const int dh = height - box_->getHeight();
  if (dw == 0 && dh == 0)
    return;
  // Both corners are taken before either moves: the first move may change
  // which point the corner search finds.
  FigPoint *upperLeft = box_->getUpperLeft();
  FigPoint *lowerRight = box_->getLowerRight();
  const QList<FigObject *> linked = linkedToPoint(box_);

  // Half the change on each side; the lower-right corner takes the odd unit
  // so that the two moves together make exactly the typed size.
  const struct {
    FigPoint *corner;
    int dx, dy;
  } moves[] = {{upperLeft, -(dw / 2), -(dh / 2)}, {lowerRight, dw - dw / 2, dh - dh / 2}};
  auto *step = new QList<ActionItem *>; // owned here until the queue takes it
  repaintAround(box_, linked, [&] {
    for (const auto &m : moves) {
      auto *action =
          new MoveLinePointAction(box_, document_->getWorkingRoot(), m.corner, m.dx, m.dy, true);
      action->refreshObjects = linked;
      if (action->execute(document_))
        step->append(action);
      else
        delete action;
    }
  });
  if (step->isEmpty()) {
    delete step;
    return;
  }
  document_->undoQueue.addActionList(step);
  document_->setModifiedflag();
  fillValues();
}
