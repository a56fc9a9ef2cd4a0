/*
 * Converts between FIG integer coordinates and the unit the user prefers, and turns typed values
 * into undoable changes of the drawing. A field is filled from a FIG value, later tells whether
 * its number was edited, and hands back a coordinate from which a dialog works out an offset or
 * new value. Changes then run through one commit path that repaints, executes and records them.
 * The preferred unit is global state shared by all these dialogs, so fields must be re-ranged and
 * refilled after it changes.
 */
#include "attributes/valueDialog.h"

#include "edit/pointActions.h"
#include "edit/transformActions.h"
#include "model/FigContext.h"
#include "model/FigObjects.h"
#include "model/actions.h"
#include "model/gfx_math.h"
#include "model/hooks.h"
#include "model/settings.h"
#include "model/u_links.h"
#include "render/markers.h"

#include <QComboBox>
#include <QDoubleSpinBox>
#include <QSignalBlocker>

#include <cmath>

// The position in this list is the unit code: setupUnit selects preferredUnit as a row and onUnit
// stores the chosen row back. Reordering the texts would change what a stored preference means.
QStringList valueDialogUnitNames() {
  return {QStringLiteral("Metric (cm)"), QStringLiteral("Imperial (in)"),
          QStringLiteral("Display (dpi)"), QStringLiteral("FIG (1200 dpi)")};
}

// A value of 1234567 becomes "1.23457e+06", which coordFromCell would read back as 1234570, so the
// text alone cannot restore a large coordinate exactly.
QString coordCellText(CFigContext *ctx, int coord) {
  const double value = convertToUnit(ctx, coord, otherPreferencesData.preferredUnit, 4);
  return QStringLiteral("%1").arg(value, 0, 'g', 6);
}

bool coordFromCell(CFigContext *ctx, const QString &text, bool horizontal, int *coord) {
  bool ok = false;
  const double value = text.toDouble(&ok);
  if (!ok || !std::isfinite(value))
    return false;
  const int converted = convertToCoord(ctx, value, horizontal);
  if (converted > VALUE_DIALOG_COORD_LIMIT || converted < -VALUE_DIALOG_COORD_LIMIT)
    return false;
  *coord = converted;
  return true;
}

CoordField::CoordField(QDoubleSpinBox *box, bool horizontal, Kind kind)
    : box_(box), horizontal_(horizontal), kind_(kind) {}

void CoordField::setup(CFigContext *ctx) {
  box_->setDecimals(4);
  box_->setSingleStep(1.0);
  box_->setKeyboardTracking(false);
  setRange(ctx);
}

void CoordField::setRange(CFigContext *ctx) {
  double limit = VALUE_DIALOG_COORD_LIMIT;
  if (ctx) {
    // The bound in the unit, rounded toward zero so that reading it back
    // stays inside the limit.
    limit =
        convertToUnit(ctx, double(VALUE_DIALOG_COORD_LIMIT), otherPreferencesData.preferredUnit, 4);
    // A bound of 1000.5 becomes floor(999.4995) = 999.
    limit = std::floor(limit * 0.999);
  }
  // Narrowing the range can clamp the current number, which would otherwise send valueChanged as
  // if the user had typed.
  const QSignalBlocker blocker(box_);
  box_->setRange(kind_ == Length ? 0.0 : -limit, limit);
}

void CoordField::put(double unitValue, double exact) {
  const QSignalBlocker blocker(box_);
  box_->setValue(unitValue);
  // Read back because the box rounds to its decimals and clamps to its range: 0.33333 is held as
  // 0.3333. Comparing with unitValue instead would make touched() true for a field nobody edited.
  shown_ = box_->value();
  exact_ = exact;
}

void CoordField::show(CFigContext *ctx, int value) {
  put(convertToUnit(ctx, value, otherPreferencesData.preferredUnit, 4), value);
}

void CoordField::show(CFigContext *ctx, double value) {
  put(convertToUnit(ctx, value, otherPreferencesData.preferredUnit, 4), value);
}

void CoordField::clear() {
  put(0.0, 0.0);
}

bool CoordField::touched() const {
  return box_->value() != shown_;
}

int CoordField::coord(CFigContext *ctx) const {
  if (!touched())
    return round2(exact_);
  return convertToCoord(ctx, box_->value(), horizontal_);
}

ValueDialog::ValueDialog(QWidget *parent, Qt::WindowFlags flags, CFigContext *document)
    : QDialog(parent, flags), document_(document) {}

void ValueDialog::setupUnit(QComboBox *cbUnit) {
  // Clearing and refilling moves the index to -1 and then to 0; an onUnit already connected would
  // take row 0 for the user's choice.
  const QSignalBlocker blocker(cbUnit);
  cbUnit->clear();
  cbUnit->addItems(valueDialogUnitNames());
  cbUnit->setToolTip(QStringLiteral("coordinate unit"));
  cbUnit->setCurrentIndex(otherPreferencesData.preferredUnit);
}

void ValueDialog::connectUnit(QComboBox *cbUnit) {
  connect(cbUnit, qOverload<int>(&QComboBox::currentIndexChanged), this, &ValueDialog::onUnit);
}

void ValueDialog::onUnit(int index) {
  if (index < UNIT_CM || index > UNIT_FIG || index == otherPreferencesData.preferredUnit)
    return;
  otherPreferencesData.preferredUnit = index;
  // Ranges come first, so that fillValues is not clamped to the old unit's bounds. The refill also
  // renews the remembered number, which a clamp may have left out of step with the box.
  for (CoordField *field : fields())
    field->setRange(document_);
  fillValues();
}

void ValueDialog::repaintAround(FigObject *obj, const QList<FigObject *> &linked,
                                const std::function<void()> &change) {
  QList<FigObject *> area{obj};
  for (FigObject *other : linked)
    if (other != obj)
      area.append(other);
  hooks::repaintAround(document_, area, change);
}

// Takes ownership of action: it is deleted on refusal and otherwise handed to the undo queue, so
// callers must not use it after a false return.
bool ValueDialog::commit(FigObject *obj, ActionItem *action, const QList<FigObject *> &linked) {
  bool done = false;
  repaintAround(obj, linked, [&] { done = action->execute(document_); });
  if (!done) {
    delete action;
    return false;
  }
  document_->undoQueue.addAction(action);
  document_->setModifiedflag();
  return true;
}

bool ValueDialog::movePathPoint(FigObject *obj, FigPoint *point, int dx, int dy) {
  QList<FigObject *> *root = document_->getWorkingRoot();
  MovePathPointAction *action = nullptr;
  if (obj->objectType == O_POLYLINE)
    action = new MoveLinePointAction(static_cast<FigLine *>(obj), root, point, dx, dy, true);
  else if (obj->objectType == O_SPLINE)
    action = new MoveSplinePointAction(static_cast<FigSpline *>(obj), root, point, dx, dy, true);
  else
    return false;
  action->refreshObjects = linkedToPoint(obj);
  // The list passed here lives inside the action, so commit must not read linked once it has
  // deleted the action.
  return commit(obj, action, action->refreshObjects);
}

bool ValueDialog::moveBy(FigObject *obj, int dx, int dy) {
  if (dx == 0 && dy == 0)
    return false;
  QList<FigObject *> affected;
  collectWorkingObjects4Translate(&document_->drawing.objects, obj, &affected);
  auto *action = new TranslateAction(document_->getWorkingRoot(), obj, dx, dy, &affected);
  return commit(obj, action, affected);
}

QList<FigObject *> ValueDialog::linkedToPoint(FigObject *obj) const {
  QList<FigObject *> linked;
  collectWorkingObjects4MovePoint(document_->getWorkingRoot(), obj, &linked);
  return linked;
}

// Halving the extent avoids overflow of xmin + xmax and rounds toward the minimum on both sides of
// zero: 0..5 gives 2 and -5..0 gives -3, the same point of the object after a shift by 5.
void ValueDialog::boundsCenter(FigObject *obj, int *cx, int *cy) const {
  int xmin = 0, ymin = 0, xmax = 0, ymax = 0;
  obj->getBounds(document_, &xmin, &ymin, &xmax, &ymax, true, true);
  *cx = xmin + (xmax - xmin) / 2;
  *cy = ymin + (ymax - ymin) / 2;
}

void ValueDialog::showPointSelection(FigObject *obj, FigPath *path, int currentRow, int previousRow,
                                     int rows) {
  hooks::Painting painting(document_);
  // The old point's state is reset before the object's markers are drawn, and the selected marker
  // comes last so that it lies on top.
  if (previousRow != -1) {
    if (FigPoint *previous = path->getPoint(previousRow))
      previous->markerState = 0;
    showPointMarker(document_, obj);
  }
  if (currentRow >= 0 && currentRow < rows)
    if (FigPoint *current = path->getPoint(currentRow))
      showSelectedPointMarker(document_, current->x, current->y);
}
