/*
 * Turns a set of check boxes into the global updatelist, one true or false per mask entry. A
 * changed box or a bulk button ends in flagChanged, which rebuilds the whole mask instead of
 * patching one entry, so the boxes are the source and the mask a copy.
 */
#include "attributes/UpdateAttrsToolbar.h"

#include "fig/u_attrChange.h"
#include "model/editorState.h"

#include <QCheckBox>

UpdateAttrsToolbar::UpdateAttrsToolbar(Qt::WindowFlags flags) : QWidget(nullptr, flags) {
  ui.setupUi(this);
  setObjectName(QStringLiteral("UpdateAttrsToolbar"));
  // Starts with every attribute selected; the boxes are not connected yet, so the flagChanged call
  // inside onAll is what fills the mask.
  onAll();
  connect(ui.btAll, &QPushButton::clicked, this, &UpdateAttrsToolbar::onAll);
  connect(ui.btNone, &QPushButton::clicked, this, &UpdateAttrsToolbar::onNone);
  connect(ui.btToggle, &QPushButton::clicked, this, &UpdateAttrsToolbar::onToggle);
  // Every click rewrites the mask at once, so it never lags behind the boxes.
  for (QCheckBox *box : boxes())
    connect(box, &QCheckBox::stateChanged, this, &UpdateAttrsToolbar::flagChanged);
}

UpdateAttrsToolbar::~UpdateAttrsToolbar() = default;

// The bulk buttons and the constructor's connections reach the boxes through this list; one left
// out would still be read by flagChanged, but clicking it would not refresh the mask.
QList<QCheckBox *> UpdateAttrsToolbar::boxes() const {
  return {ui.depth,        ui.outlinePen,  ui.fillPen,      ui.lineWidth,  ui.lineStyle,
          ui.styleValue,   ui.capStyle,    ui.joinStyle,    ui.arrowStyle, ui.boxType,
          ui.cornerRadius, ui.arcType,     ui.ellipseAngle, ui.textFont,   ui.textAdjust,
          ui.textRigid,    ui.textSpecial, ui.textSize,     ui.textAngle};
}

void UpdateAttrsToolbar::flagChanged() {
  // The box behind each mask entry: "Fill" covers fill colour and area fill,
  // "Font" the font and its PostScript flag, which always change together.
  const struct {
    int entry;
    // A row left out of the table would be zero-filled and its null box dereferenced by the loop
    // below, so a larger UPDATE_MASK_SIZE needs a matching row.
    const QCheckBox *box;
  } byEntry[UPDATE_MASK_SIZE] = {
      {ATTR_DEPTH, ui.depth},
      {ATTR_LINE_WIDTH, ui.lineWidth},
      {ATTR_LINE_STYLE, ui.lineStyle},
      {ATTR_STYLE_VALUE, ui.styleValue},
      {ATTR_PEN_COLOR, ui.outlinePen},
      {ATTR_FILL_COLOR, ui.fillPen},
      {ATTR_AREA_FILL, ui.fillPen},
      {ATTR_CAP_STYLE, ui.capStyle},
      {ATTR_JOIN_STYLE, ui.joinStyle},
      {ATTR_BOX_TYPE, ui.boxType},
      {ATTR_CORNER_RADIUS, ui.cornerRadius},
      {ATTR_ARC_TYPE, ui.arcType},
      {ATTR_ELLIPSE_ANGLE, ui.ellipseAngle},
      {ATTR_FONT, ui.textFont},
      {ATTR_TEXT_JUST, ui.textAdjust},
      {ATTR_TEXT_RIGID, ui.textRigid},
      {ATTR_TEXT_SPECIAL, ui.textSpecial},
      {ATTR_FONT_SIZE, ui.textSize},
      {ATTR_TEXT_ANGLE, ui.textAngle},
      {ATTR_PS_FONT_FLAG, ui.textFont},
      {UPDATE_MASK_ARROWS, ui.arrowStyle},
  };
  // With fillPen the only unchecked box, ATTR_FILL_COLOR and ATTR_AREA_FILL become false and the
  // other 19 entries true.
  for (const auto &row : byEntry)
    updatelist[row.entry] = row.box->checkState() == Qt::Checked;
}

void UpdateAttrsToolbar::onAll(bool) {
  for (QCheckBox *box : boxes())
    box->setCheckState(Qt::Checked);
  // Needed when the boxes were all checked already: setCheckState then emits no stateChanged, and
  // the mask would not be rewritten.
  flagChanged();
}

void UpdateAttrsToolbar::onNone(bool) {
  for (QCheckBox *box : boxes())
    box->setCheckState(Qt::Unchecked);
  flagChanged();
}

void UpdateAttrsToolbar::onToggle(bool) {
  for (QCheckBox *box : boxes())
    box->setCheckState(box->checkState() == Qt::Checked ? Qt::Unchecked : Qt::Checked);
  flagChanged();
}
