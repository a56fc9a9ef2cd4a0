/*
 * Shows the program-wide arrow size settings in six boxes, three for absolute and three for
 * relative sizes, and writes edits back to them. The boxes are disconnected while code fills them
 * or switches the mode, so that onChangeValues answers edits and not the dialog's own updates. An
 * edit changes one setting first and then the document's current object, using whatever the
 * settings hold at that moment.
 */
#include "attributes/ArrowAttrsDlg.h"
#include "attributes/uiHelper.h"

#include "model/FigContext.h"
#include "model/editorState.h"
#include "model/hooks.h"
#include "modes/u_attrUpdate.h"

namespace {
// FIG units per 1/80 inch: the boxes show widths and lengths in line-width
// terms.
constexpr double UNITS_PER_WIDTH = 15.0;
} // namespace

// fillValues may set the radio button, and onModeChanged then reads it to enable the right three
// boxes, so the two calls must keep this order.
ArrowAttrsDlg::ArrowAttrsDlg(QWidget *parent, Qt::WindowFlags flags, CFigContext *document)
    : QDialog(parent, flags), document_(document) {
  ui.setupUi(this);
  keepEnterInFields(this);
  connect(ui.rbAbsolute, &QRadioButton::clicked, this, &ArrowAttrsDlg::onModeChanged);
  connect(ui.rbRelative, &QRadioButton::clicked, this, &ArrowAttrsDlg::onModeChanged);
  fillValues();
  onModeChanged(true);
}

// The unique connection makes a repeated call harmless; without it one edit would run
// onChangeValues twice.
void ArrowAttrsDlg::connectSlots() {
  for (QDoubleSpinBox *box :
       {ui.thickness1, ui.width1, ui.height1, ui.thickness2, ui.width2, ui.height2})
    connect(box, &QDoubleSpinBox::valueChanged, this, &ArrowAttrsDlg::onChangeValues,
            Qt::UniqueConnection);
}

void ArrowAttrsDlg::disconnectSlots() {
  for (QDoubleSpinBox *box :
       {ui.thickness1, ui.width1, ui.height1, ui.thickness2, ui.width2, ui.height2})
    disconnect(box, &QDoubleSpinBox::valueChanged, this, &ArrowAttrsDlg::onChangeValues);
}

// setValue emits valueChanged when the number differs. Were the boxes still connected, filling
// them would write rounded values back into the settings and alter the current object.
void ArrowAttrsDlg::fillValues() {
  disconnectSlots();
  if (use_abs_arrowvals)
    ui.rbAbsolute->setChecked(true);
  ui.thickness1->setValue(double(cur_arrowthick));
  ui.thickness2->setValue(double(cur_arrow_multthick));
  // A stored width of 60 shows as 60 / 15 = 4; onChangeValues multiplies by the same factor on the
  // way back.
  ui.width1->setValue(double(cur_arrowwidth) / UNITS_PER_WIDTH);
  ui.width2->setValue(double(cur_arrow_multwidth) / UNITS_PER_WIDTH);
  ui.height1->setValue(double(cur_arrowheight) / UNITS_PER_WIDTH);
  ui.height2->setValue(double(cur_arrow_multheight) / UNITS_PER_WIDTH);
  connectSlots();
}

// The argument is ignored: the state is read from rbAbsolute, so one slot serves both buttons and
// the direct call in the constructor.
void ArrowAttrsDlg::onModeChanged(bool) {
  disconnectSlots();
  use_abs_arrowvals = ui.rbAbsolute->isChecked();
  for (QDoubleSpinBox *box : {ui.thickness1, ui.width1, ui.height1})
    box->setEnabled(use_abs_arrowvals);
  for (QDoubleSpinBox *box : {ui.thickness2, ui.width2, ui.height2})
    box->setEnabled(!use_abs_arrowvals);
  connectSlots();
}

void ArrowAttrsDlg::onChangeValues(double value) {
  // Only the box that changed is stored: the others show their values
  // rounded to two decimals, and reading them back would change sizes the
  // user never touched.
  const QObject *box = sender();
  // Pairs each box with its setting and the factor that undoes the division in fillValues: 4 typed
  // in width1 stores 4 * 15 = 60.
  const struct {
    const QDoubleSpinBox *box;
    float *global;
    double factor;
  } boxes[] = {
      {ui.thickness1, &cur_arrowthick, 1.0},
      {ui.thickness2, &cur_arrow_multthick, 1.0},
      {ui.width1, &cur_arrowwidth, UNITS_PER_WIDTH},
      {ui.width2, &cur_arrow_multwidth, UNITS_PER_WIDTH},
      {ui.height1, &cur_arrowheight, UNITS_PER_WIDTH},
      {ui.height2, &cur_arrow_multheight, UNITS_PER_WIDTH},
  };
  bool stored = false;
  for (const auto &b : boxes) {
    if (b.box == box) {
      *b.global = float(value * b.factor);
      stored = true;
    }
  }
  // Called directly rather than by a box's signal, sender() matches no row and nothing is stored.
  // Without a document the setting is still kept, but there is no object to update.
  if (!stored || !document_)
    return;
  hooks::Painting painting(document_);
  update_object_to_current_attrs(document_, document_->curObject,
                                 attributesOf({UPDATE_MASK_ARROWS}));
}
