/*
 * Ties the polygon page's line, cap and join controls, comment and pen to the hub through the
 * shared helpers, and opens the point dialog from its own slot; setupUi must come first, since the
 * bindings need its widgets.
 */
#include "attributes/PolygonAttrsToolbar.h"

#include "attributes/AttrsToolbarHandler.h"
#include "attributes/PointsDlg.h"
#include "attributes/pageBinding.h"

PolygonAttrsToolbar::PolygonAttrsToolbar(AttrsToolbarHandler *hub, Qt::WindowFlags flags)
    : ObjectAttrPage(hub, flags) {
  ui.setupUi(this);
  setIndicators(ui.openCommentDlg, ui.selectPenColor, ui.lbStyleVal);
  using namespace pagebinding;
  bindLineRows(this, ui, hub);
  bindCapStyle(ui.capStyle, hub);
  bindJoinStyle(ui.joinStyle, hub);
  bindCommentAndPen(ui, hub);
  connect(ui.openPointsDlg, &QPushButton::clicked, this, &PolygonAttrsToolbar::onOpenPointsDlg);
}

PolygonAttrsToolbar::~PolygonAttrsToolbar() = default;

void PolygonAttrsToolbar::onOpenPointsDlg(bool) {
  pagebinding::runValueDialog<PointsDlg>(hub_);
}
