/*
 * Binds the regular polygon page to the hub, with the number of sides linked in both directions.
 */
#include "attributes/RegpolyAttrsToolbar.h"

#include "attributes/AttrsToolbarHandler.h"
#include "attributes/pageBinding.h"

#include <QSpinBox>

RegpolyAttrsToolbar::RegpolyAttrsToolbar(AttrsToolbarHandler *hub, Qt::WindowFlags flags)
    : ObjectAttrPage(hub, flags) {
  ui.setupUi(this);
  setIndicators(ui.openCommentDlg, ui.selectPenColor, ui.lbStyleVal);
  using namespace pagebinding;
  bindLineRows(this, ui, hub);
  bindCapStyle(ui.capStyle, hub);
  bindJoinStyle(ui.joinStyle, hub);
  connect(ui.numSides, &QSpinBox::valueChanged, hub, &AttrsToolbarHandler::onNumSides);
  // The two links do not chase each other: a spin box given the value it already holds sends no
  // valueChanged.
  connect(hub, &AttrsToolbarHandler::numSidesChanged, ui.numSides, &QSpinBox::setValue);
  bindCommentAndPen(ui, hub);
}

RegpolyAttrsToolbar::~RegpolyAttrsToolbar() = default;
