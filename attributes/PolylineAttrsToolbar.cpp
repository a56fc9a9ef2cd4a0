/*
 * Connects the polyline page to the hub: the shared helpers bind the line, cap, join and arrow
 * controls, and the page's own slots start the point and arrow size dialogs.
 */
#include "attributes/PolylineAttrsToolbar.h"

#include "attributes/AttrsToolbarHandler.h"
#include "attributes/PointsDlg.h"
#include "attributes/pageBinding.h"

PolylineAttrsToolbar::PolylineAttrsToolbar(AttrsToolbarHandler *hub, Qt::WindowFlags flags)
    : ObjectAttrPage(hub, flags) {
  ui.setupUi(this);
  // Lets the base class slots update this form's comment icon, pen swatch and style label, which
  // exist only after setupUi.
  setIndicators(ui.openCommentDlg, ui.selectPenColor, ui.lbStyleVal);
  using namespace pagebinding;
  bindLineRows(this, ui, hub);
  bindCapStyle(ui.capStyle, hub);
  bindJoinStyle(ui.joinStyle, hub);
  bindArrows(ui.backArrow, ui.forwArrow, hub);
  bindCommentAndPen(ui, hub);
  connect(ui.openPointsDlg, &QPushButton::clicked, this, &PolylineAttrsToolbar::onOpenPointsDlg);
  connect(ui.openArrowAttrs, &QPushButton::clicked, this, &PolylineAttrsToolbar::onOpenArrowDlg);
}

PolylineAttrsToolbar::~PolylineAttrsToolbar() = default;

void PolylineAttrsToolbar::onOpenPointsDlg(bool) {
  pagebinding::runValueDialog<PointsDlg>(hub_);
}

void PolylineAttrsToolbar::onOpenArrowDlg(bool) {
  pagebinding::runArrowSizeDialog(hub_);
}
