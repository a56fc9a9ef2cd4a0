#pragma once
// What the value dialogs share: the unit every one of them shows, number
// fields that remember the exact value they show, and the one way a typed
// change reaches the drawing (erase, execute, redraw, one undo step).

#include "fig/f_read.h"

#include <QDialog>
#include <QList>

#include <functional>

class ActionItem;
class CFigContext;
class FigObject;
class FigPath;
class FigPoint;
class QComboBox;
class QDoubleSpinBox;

// One number field showing one coordinate or length of the bound object.
// A field the user did not change gives back the exact value it was filled
// with, so committing its partner never moves the object by a rounding of
// the display.
class CoordField {
public:
  enum Kind { Coordinate, Length };

  CoordField() = default;
  CoordField(QDoubleSpinBox *box, bool horizontal, Kind kind = Coordinate);

  // 4 decimals, step 1, no keyboard tracking, the range of the current unit.
  void setup(CFigContext *ctx);
  // The range of the current unit: as far as int coordinates reach safely,
  // both ways for a coordinate; a length stops at 0, so that a typed
  // negative size cannot flip the object.
  void setRange(CFigContext *ctx);
  // Shows a FIG value in the current unit without sending valueChanged.
  void show(CFigContext *ctx, int value);
  void show(CFigContext *ctx, double value);
  // Shows 0 without an object to bind (also without signals).
  void clear();
  // Whether the field holds something else than what show() wrote.
  bool touched() const;
  // The FIG value: the exact shown value when untouched, else the typed one
  // converted on this field's axis.
  int coord(CFigContext *ctx) const;
  // The exact value last shown (a fractional arc centre keeps its fraction).
  double exact() const { return exact_; }
  QDoubleSpinBox *box() const { return box_; }

private:
  // Writes a value already in the current unit, without signals, and
  // remembers it with the FIG value it stands for.
  void put(double unitValue, double exact);

  QDoubleSpinBox *box_ = nullptr; // borrows: a field of the dialog's form
  bool horizontal_ = true;
  Kind kind_ = Coordinate;
  double shown_ = 0.0; // what the field held after show()
  double exact_ = 0.0; // the FIG value show() was given
};

// The largest FIG coordinate a value dialog takes: what the reader keeps, so
// that a saved figure reads back as it was and differences stay within int.
constexpr int VALUE_DIALOG_COORD_LIMIT = FIG_COORD_LIMIT;

// The text of a table cell showing a FIG coordinate in the current unit:
// 6 significant digits, fixed or exponent form, whichever is shorter.
QString coordCellText(CFigContext *ctx, int coord);
// The FIG coordinate a typed cell stands for, read on its axis; false for a
// text that is no number or lies beyond the coordinates a dialog takes.
bool coordFromCell(CFigContext *ctx, const QString &text, bool horizontal, int *coord);

class ValueDialog : public QDialog {
  Q_OBJECT
public:
  ValueDialog(QWidget *parent, Qt::WindowFlags flags, CFigContext *document);

public slots:
  // A new unit for this and every later value dialog; the fields are shown
  // again in it. The object is not touched.
  void onUnit(int index);

protected:
  // Puts the four unit texts into the choice and selects the unit in use.
  void setupUnit(QComboBox *cbUnit);
  // Connects the choice to onUnit (done last, after the fields are filled).
  void connectUnit(QComboBox *cbUnit);
  // Every field of the dialog, for the unit's ranges.
  virtual QList<CoordField *> fields() = 0;
  // Shows the bound object's values in the current unit.
  virtual void fillValues() = 0;

  // The change sequence for one executed action: erase the areas of obj and
  // of linked, execute, redraw, record one step and mark the document
  // modified. An action that refuses to execute is deleted: no step and no
  // modified mark. Returns whether the step was recorded.
  bool commit(FigObject *obj, ActionItem *action, const QList<FigObject *> &linked = {});
  // Erases the areas of obj and of linked, runs change and draws them again;
  // one paint bracket for the whole.
  void repaintAround(FigObject *obj, const QList<FigObject *> &linked,
                     const std::function<void()> &change);
  // Moves one point of a polyline or spline by (dx, dy) as one step, the
  // points linked to the object following and an end dropped on a target
  // linked to it.
  bool movePathPoint(FigObject *obj, FigPoint *point, int dx, int dy);
  // Moves obj by (dx, dy) with the points linked to it following, as one
  // step. Nothing for a zero offset.
  bool moveBy(FigObject *obj, int dx, int dy);
  // The objects whose points are linked to obj (they follow a point move).
  QList<FigObject *> linkedToPoint(FigObject *obj) const;
  // The centre of obj's bounds, line width and arrowheads included (the
  // centre the point tables show).
  void boundsCenter(FigObject *obj, int *cx, int *cy) const;
  // A point table's current row moved from previousRow (-1: none) to
  // currentRow: the previous point gets its plain marker back, the current
  // one of the first `rows` points the selected-point marker.
  void showPointSelection(FigObject *obj, FigPath *path, int currentRow, int previousRow, int rows);

  CFigContext *document_; // borrows: the document whose current object is edited
};

// Unit texts in the order of their codes.
QStringList valueDialogUnitNames();
