/*
 * Binds the ellipse page's line attributes and angle to the hub in both directions and runs the
 * ellipse value dialog from the points button.
 */
#include "attributes/EllipseAttrsToolbar.h"

#include "attributes/AttrsToolbarHandler.h"
#include "attributes/EllipseValuesDlg.h"
#include "attributes/pageBinding.h"

#include <QSpinBox>

EllipseAttrsToolbar::EllipseAttrsToolbar(AttrsToolbarHandler *hub, Qt::WindowFlags flags)
    : ObjectAttrPage(hub, flags) {
  ui.setupUi(this);
  setIndicators(ui.openCommentDlg, ui.selectPenColor, ui.lbStyleVal);
  using namespace pagebinding;
  bindLineRows(this, ui, hub);
  connect(ui.ellipseAngle, &QSpinBox::valueChanged, hub, &AttrsToolbarHandler::onEllipseAngle);
  // Setting a spin box to the value it already holds emits no signal, so the hub's echo of a
  // user's change ends here.
  connect(hub, &AttrsToolbarHandler::ellipseAngleChanged, ui.ellipseAngle, &QSpinBox::setValue);
  bindCommentAndPen(ui, hub);
  connect(ui.openPointsDlg, &QPushButton::clicked, this, &EllipseAttrsToolbar::onOpenPointsDlg);
}

EllipseAttrsToolbar::~EllipseAttrsToolbar() = default;

void EllipseAttrsToolbar::onOpenPointsDlg(bool) {
  pagebinding::runValueDialog<EllipseValuesDlg>(hub_);
}
