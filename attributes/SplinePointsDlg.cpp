#include "attributes/SplinePointsDlg.h"
#include "attributes/uiHelper.h"

#include "edit/pointActions.h"
#include "model/FigContext.h"
#include "model/FigObjects.h"

#include <QDoubleSpinBox>
#include <QSignalBlocker>
#include <QTableWidget>

#include <algorithm>
#include <cmath>

namespace {

enum Column { COLUMN_X = 0, COLUMN_Y = 1, COLUMN_SHAPE = 2 };

// A shape factor has no unit: six significant digits, as the coordinates.
QString factorText(double value) {
  return QStringLiteral("%1").arg(value, 0, 'g', 6);
}

} // namespace

SplinePointsDlg::SplinePointsDlg(QWidget *parent, Qt::WindowFlags flags, CFigContext *context)
    : ValueDialog(parent, flags, context) {
  ui.setupUi(this);
  keepEnterInFields(this);
  connect(ui.buttonBox, &QDialogButtonBox::rejected, this, &QDialog::reject);
  centerX_ = CoordField(ui.centerX, true);
  centerY_ = CoordField(ui.centerY, false);
  for (CoordField *field : fields())
    field->setup(document_);
  setupUnit(ui.cbUnit);

  FigObject *current = document_ ? document_->curObject : nullptr;
  if (current && current->objectType == O_SPLINE && static_cast<FigSpline *>(current)->points)
    spline_ = static_cast<FigSpline *>(current);
  fillValues();
  if (!spline_)
    return;

  connectUnit(ui.cbUnit);
  connect(ui.centerX, &QDoubleSpinBox::valueChanged, this, &SplinePointsDlg::onCenter);
  connect(ui.centerY, &QDoubleSpinBox::valueChanged, this, &SplinePointsDlg::onCenter);
  connect(ui.tbPoints, &QTableWidget::cellChanged, this, &SplinePointsDlg::onChangePoint);
  connect(ui.tbPoints, &QTableWidget::currentCellChanged, this, &SplinePointsDlg::onActivatePoint);
}

QList<CoordField *> SplinePointsDlg::fields() {
  return {&centerX_, &centerY_};
}

FigSpline *SplinePointsDlg::spline() const {
  return spline_ && document_->curObject == spline_ ? spline_ : nullptr;
}

void SplinePointsDlg::fillValues() {
  fillCenter();
  fillTable();
}

void SplinePointsDlg::fillCenter() {
  if (!spline_) {
    centerX_.clear();
    centerY_.clear();
    return;
  }
  int cx = 0, cy = 0;
  boundsCenter(spline_, &cx, &cy);
  centerX_.show(document_, double(cx));
  centerY_.show(document_, double(cy));
}

void SplinePointsDlg::fillTable() {
  QTableWidget *table = ui.tbPoints;
  const QSignalBlocker blocker(table);
  table->clearContents();
  table->setRowCount(spline_ ? spline_->getNumPoints() : 0);
  if (!spline_)
    return;
  // A closed spline repeats no point: every point has its row, and each
  // point has its shape factor in the same order.
  FigShapeFactor *factor = spline_->shapeFactors;
  int row = 0;
  for (FigPoint *p = spline_->points; p; p = p->next, ++row) {
    table->setItem(row, COLUMN_X, new QTableWidgetItem(coordCellText(document_, p->x)));
    table->setItem(row, COLUMN_Y, new QTableWidgetItem(coordCellText(document_, p->y)));
    if (factor) {
      table->setItem(row, COLUMN_SHAPE, new QTableWidgetItem(factorText(factor->value)));
      factor = factor->next;
    }
  }
}

void SplinePointsDlg::onCenter(double) {
  if (!spline())
    return;
  int cx = 0, cy = 0;
  boundsCenter(spline_, &cx, &cy);
  if (moveBy(spline_, centerX_.coord(document_) - cx, centerY_.coord(document_) - cy))
    fillValues();
}

void SplinePointsDlg::onChangePoint(int row, int column) {
  if (!spline())
    return;
  if (column == COLUMN_X || column == COLUMN_Y)
    onModifyCoords(row, column);
  else if (column == COLUMN_SHAPE)
    onModifyShapeFactor(row, column);
}

void SplinePointsDlg::onModifyCoords(int row, int column) {
  QTableWidgetItem *item = ui.tbPoints->item(row, column);
  FigPoint *p = spline_->getPoint(row);
  if (!item || !p)
    return;
  const bool horizontal = column == COLUMN_X;
  // Text that is no number, or a place past what a figure holds: ignored,
  // the cell keeps it.
  int value = 0;
  if (!coordFromCell(document_, item->text(), horizontal, &value))
    return;
  const int dx = horizontal ? value - p->x : 0;
  const int dy = horizontal ? 0 : value - p->y;
  if (dx == 0 && dy == 0)
    return;
  // The cell keeps what was typed; only the centre is stale.
  if (movePathPoint(spline_, p, dx, dy))
    fillCenter();
}

void SplinePointsDlg::onModifyShapeFactor(int row, int column) {
  QTableWidgetItem *item = ui.tbPoints->item(row, column);
  FigShapeFactor *factor = spline_->getShapeFactor(row);
  if (!item || !factor)
    return;
  bool ok = false;
  const double typed = item->text().toDouble(&ok);
  if (!ok || std::isnan(typed))
    return;
  // A FIG shape factor lies in [-1, 1]: a value past it is taken as the
  // nearer end, and the cell shows what was stored.
  const double value = std::clamp(typed, -1.0, 1.0);
  if (value != typed) {
    const QSignalBlocker blocker(ui.tbPoints);
    item->setText(factorText(value));
  }
  // The same number in other digits ("0.50" over 0.5) changes nothing.
  if (value == factor->value)
    return;
  const QList<FigObject *> linked = linkedToPoint(spline_);
  auto *action = new ChangeShapeFactorAction(spline_, document_->getWorkingRoot(), &factor->value,
                                             value, factor->value);
  action->refreshObjects = linked;
  commit(spline_, action, linked);
}

void SplinePointsDlg::onActivatePoint(int currentRow, int, int previousRow, int) {
  if (spline())
    showPointSelection(spline_, spline_, currentRow, previousRow, spline_->getNumPoints());
}
