/*
 * Binds the closed spline page's line and cap widgets to the hub and runs the spline points dialog
 * from its button; there is no join style to bind here.
 */
#include "attributes/ClosedSplineAttrsToolbar.h"

#include "attributes/AttrsToolbarHandler.h"
#include "attributes/SplinePointsDlg.h"
#include "attributes/pageBinding.h"

ClosedSplineAttrsToolbar::ClosedSplineAttrsToolbar(AttrsToolbarHandler *hub, Qt::WindowFlags flags)
    : ObjectAttrPage(hub, flags) {
  // Comes first, because it creates the widgets whose pointers the calls below pass on.
  ui.setupUi(this);
  setIndicators(ui.openCommentDlg, ui.selectPenColor, ui.lbStyleVal);
  using namespace pagebinding;
  bindLineRows(this, ui, hub);
  bindCapStyle(ui.capStyle, hub);
  bindCommentAndPen(ui, hub);
  connect(ui.openPointsDlg, &QPushButton::clicked, this,
          &ClosedSplineAttrsToolbar::onOpenPointsDlg);
}

ClosedSplineAttrsToolbar::~ClosedSplineAttrsToolbar() = default;

void ClosedSplineAttrsToolbar::onOpenPointsDlg(bool) {
  pagebinding::runValueDialog<SplinePointsDlg>(hub_);
}
