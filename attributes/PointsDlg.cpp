/*
 * Shows the centre and the points of the current polyline or spline and turns each edit into a
 * move of the object or of one point. The constructor binds the object, fills the fields and only
 * then connects the edit signals. Edits are applied as differences from the present position,
 * after which the displayed values are read back from the object. Table updates made by the code
 * run with the table's signals blocked, so they do not come back as edits.
 */
#include "attributes/PointsDlg.h"
#include "attributes/uiHelper.h"

#include "model/FigContext.h"
#include "model/FigObjects.h"
#include "model/ObjectFunctions.h"

#include <QDebug>
#include <QSignalBlocker>
#include <QTableWidgetItem>

PointsDlg::PointsDlg(QWidget *parent, Qt::WindowFlags flags, CFigContext *context)
    : ValueDialog(parent, flags, context) {
  ui.setupUi(this);
  keepEnterInFields(this);
  // The flag tells the horizontal field from the vertical one.
  centerX_ = CoordField(ui.centerX, true);
  centerY_ = CoordField(ui.centerY, false);
  setupUnit(ui.cbUnit);
  for (CoordField *field : fields())
    field->setup(document_);
  connect(ui.buttonBox, &QDialogButtonBox::rejected, this, &QDialog::reject);

  FigObject *current = document_ ? document_->curObject : nullptr;
  // Without a fitting object the fields are blanked and nothing further is connected; object_
  // stays null, which the slots and the fill methods test first.
  if (!current || (current->objectType != O_POLYLINE && current->objectType != O_SPLINE)) {
    centerX_.clear();
    centerY_.clear();
    return;
  }
  object_ = current;
  path_ = pathOf(current);
  // Filling comes before the connections below, so the first values do not count as edits.
  fillValues();
  connectUnit(ui.cbUnit);
  connect(ui.centerX, SIGNAL(valueChanged(double)), this, SLOT(onCenter(double)));
  connect(ui.centerY, SIGNAL(valueChanged(double)), this, SLOT(onCenter(double)));
  connect(ui.tbPoints, SIGNAL(cellChanged(int, int)), this, SLOT(onChangePoint(int, int)));
  connect(ui.tbPoints, SIGNAL(currentCellChanged(int, int, int, int)), this,
          SLOT(onActivatePoint(int, int, int, int)));
}

QList<CoordField *> PointsDlg::fields() {
  return {&centerX_, &centerY_};
}

// A closed triangle holds four points in its chain and gets three rows. Needs a bound object, as
// neither pointer is tested here.
int PointsDlg::shownPoints() const {
  const int count = path_->getNumPoints();
  // The closing point of a closed polyline repeats its first one.
  if (object_->objectType == O_POLYLINE && isClosed(object_) && count > 0)
    return count - 1;
  return count;
}

void PointsDlg::fillCenter() {
  if (!object_)
    return;
  int cx = 0, cy = 0;
  boundsCenter(object_, &cx, &cy);
  centerX_.show(document_, double(cx));
  centerY_.show(document_, double(cy));
}

void PointsDlg::fillValues() {
  if (!object_)
    return;
  fillCenter();
  // setItem announces a changed cell, which would otherwise run onChangePoint for values that were
  // just read from the points.
  const QSignalBlocker blockTable(ui.tbPoints);
  // Refilling keeps the current row; only the cells change.
  ui.tbPoints->clearContents();
  const int rows = shownPoints();
  ui.tbPoints->setRowCount(rows);
  FigPoint *p = path_->points;
  // Row and point advance together, so row n shows point n; the row limit leaves out a closing
  // point.
  for (int row = 0; row < rows && p; ++row, p = p->next) {
    ui.tbPoints->setItem(row, 0, new QTableWidgetItem(coordCellText(document_, p->x)));
    ui.tbPoints->setItem(row, 1, new QTableWidgetItem(coordCellText(document_, p->y)));
  }
}

void PointsDlg::onCenter(double) {
  qDebug() << "onCenter";
  if (!object_)
    return;
  // The move is the distance from the present centre: with the centre at 100 and the field reading
  // 160, the object moves by 60. A move that fails returns before the refill.
  int cx = 0, cy = 0;
  boundsCenter(object_, &cx, &cy);
  if (!moveBy(object_, centerX_.coord(document_) - cx, centerY_.coord(document_) - cy))
    return;
  fillValues();
}

void PointsDlg::onChangePoint(int row, int column) {
  if (!object_ || row < 0 || row >= shownPoints() || column < 0 || column > 1)
    return;
  const QTableWidgetItem *cell = ui.tbPoints->item(row, column);
  int typed = 0;
  if (!cell || !coordFromCell(document_, cell->text(), column == 0, &typed))
    return;
  FigPoint *point = path_->getPoint(row);
  if (!point)
    return;
  // The other coordinate comes from the point itself, not from its cell, so editing x cannot shift
  // y through the rounding of displayed text.
  const int x = column == 0 ? typed : point->x;
  const int y = column == 1 ? typed : point->y;
  // A cell that yields the present position ends here, without a move.
  if (x == point->x && y == point->y)
    return;
  if (!movePathPoint(object_, point, x - point->x, y - point->y))
    return;
  // Moving one point can shift the bounds, and with them the centre.
  fillCenter();
  // The corners of a box follow the moved one: every other cell shows where
  // its point is now, the edited one keeps what the user typed. The items
  // stay: the edited one is still on the stack of this signal.
  const QSignalBlocker blockTable(ui.tbPoints);
  FigPoint *p = path_->points;
  for (int r = 0; r < ui.tbPoints->rowCount() && p; ++r, p = p->next)
    for (int c = 0; c < 2; ++c)
      if (QTableWidgetItem *other = ui.tbPoints->item(r, c); other && (r != row || c != column))
        other->setText(coordCellText(document_, c == 0 ? p->x : p->y));
}

void PointsDlg::onActivatePoint(int currentRow, int, int previousRow, int) {
  if (object_)
    showPointSelection(object_, path_, currentRow, previousRow, shownPoints());
}
