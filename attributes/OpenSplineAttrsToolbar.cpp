/*
 * Builds the open spline page by tying its form's rows to the attribute hub through the shared
 * binding helpers, while the two dialog buttons go to the page's own slots, which pass the hub on.
 */
#include "attributes/OpenSplineAttrsToolbar.h"

#include "attributes/AttrsToolbarHandler.h"
#include "attributes/SplinePointsDlg.h"
#include "attributes/pageBinding.h"

OpenSplineAttrsToolbar::OpenSplineAttrsToolbar(AttrsToolbarHandler *hub, Qt::WindowFlags flags)
    : ObjectAttrPage(hub, flags) {
  ui.setupUi(this);
  // Has to follow setupUi, which creates the widgets these pointers name; the same holds for the
  // bindings below.
  setIndicators(ui.openCommentDlg, ui.selectPenColor, ui.lbStyleVal);
  using namespace pagebinding;
  bindLineRows(this, ui, hub);
  bindCapStyle(ui.capStyle, hub);
  bindArrows(ui.backArrow, ui.forwArrow, hub);
  bindCommentAndPen(ui, hub);
  connect(ui.openPointsDlg, &QPushButton::clicked, this, &OpenSplineAttrsToolbar::onOpenPointsDlg);
  connect(ui.openArrowAttrs, &QPushButton::clicked, this, &OpenSplineAttrsToolbar::onOpenArrowDlg);
}

OpenSplineAttrsToolbar::~OpenSplineAttrsToolbar() = default;

void OpenSplineAttrsToolbar::onOpenPointsDlg(bool) {
  pagebinding::runValueDialog<SplinePointsDlg>(hub_);
}

void OpenSplineAttrsToolbar::onOpenArrowDlg(bool) {
  pagebinding::runArrowSizeDialog(hub_);
}
