/*
 * Ties the box page's widgets to the hub while the page is built, a user's choice going to a hub
 * slot and the hub's announcement setting the widget, and runs the box value dialog from the
 * points button.
 */
#include "attributes/BoxAttrsToolbar.h"

#include "attributes/AttrsToolbarHandler.h"
#include "attributes/BoxValuesDlg.h"
#include "attributes/pageBinding.h"

BoxAttrsToolbar::BoxAttrsToolbar(AttrsToolbarHandler *hub, Qt::WindowFlags flags)
    : ObjectAttrPage(hub, flags) {
  ui.setupUi(this);
  setIndicators(ui.openCommentDlg, ui.selectPenColor, ui.lbStyleVal);
  using namespace pagebinding;
  bindLineRows(this, ui, hub);
  bindCapStyle(ui.capStyle, hub);
  bindJoinStyle(ui.joinStyle, hub);
  // The row number is the value the hub receives: 0 for Normal, 1 for Round. The rows go in before
  // the connection below, because filling an empty combo selects row 0, which would reach the hub
  // as a change.
  ui.boxType->insertItem(0, QStringLiteral("Normal"));
  ui.boxType->insertItem(1, QStringLiteral("Round"));
  connect(ui.boxType, &QComboBox::currentIndexChanged, hub, &AttrsToolbarHandler::onBoxType);
  connect(hub, &AttrsToolbarHandler::boxTypeChanged, ui.boxType, &QComboBox::setCurrentIndex);
  connect(ui.boxCornerRadius, &QSpinBox::valueChanged, hub,
          &AttrsToolbarHandler::onBoxCornerRadius);
  connect(hub, &AttrsToolbarHandler::boxCornerRadiusChanged, ui.boxCornerRadius,
          &QSpinBox::setValue);
  bindCommentAndPen(ui, hub);
  connect(ui.openPointsDlg, &QPushButton::clicked, this, &BoxAttrsToolbar::onOpenPointsDlg);
}

BoxAttrsToolbar::~BoxAttrsToolbar() = default;

void BoxAttrsToolbar::onOpenPointsDlg(bool) {
  pagebinding::runValueDialog<BoxValuesDlg>(hub_);
}
