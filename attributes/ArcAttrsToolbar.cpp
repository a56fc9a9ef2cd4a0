/*
 * Ties the widgets of the arc page to the hub in both directions: a choice on the page calls a hub
 * slot, and a hub signal sets the widget. The rows shared with other pages are bound by the
 * pagebinding helpers, the arc type by hand.
 */
#include "attributes/ArcAttrsToolbar.h"

#include "attributes/ArcValuesDlg.h"
#include "attributes/AttrsToolbarHandler.h"
#include "attributes/pageBinding.h"

ArcAttrsToolbar::ArcAttrsToolbar(AttrsToolbarHandler *hub, Qt::WindowFlags flags)
    : ObjectAttrPage(hub, flags) {
  // Creates the widgets, so it has to come before anything that uses ui.
  ui.setupUi(this);
  setIndicators(ui.openCommentDlg, ui.selectPenColor, ui.lbStyleVal);
  using namespace pagebinding;
  bindLineRows(this, ui, hub);
  bindCapStyle(ui.capStyle, hub);
  // Filled before it is bound, so filling never reaches the hub.
  ui.arcType->insertItem(0, QStringLiteral("Normal"));
  // The row number itself is stored as the arc type, so the order of the two rows matters.
  ui.arcType->insertItem(1, QStringLiteral("Pie Wedge"));
  connect(ui.arcType, &QComboBox::currentIndexChanged, hub, &AttrsToolbarHandler::onArcType);
  // Setting the combo fires its own signal back at onArcType, which returns because the value is
  // already the current one.
  connect(hub, &AttrsToolbarHandler::arcTypeChanged, ui.arcType, &QComboBox::setCurrentIndex);
  bindArrows(ui.backArrow, ui.forwArrow, hub);
  bindCommentAndPen(ui, hub);
  connect(ui.openPointsDlg, &QPushButton::clicked, this, &ArcAttrsToolbar::onOpenPointsDlg);
  connect(ui.openArrowAttrs, &QPushButton::clicked, this, &ArcAttrsToolbar::onOpenArrowDlg);
}

ArcAttrsToolbar::~ArcAttrsToolbar() = default;

void ArcAttrsToolbar::onOpenPointsDlg(bool) {
  pagebinding::runValueDialog<ArcValuesDlg>(hub_);
}

void ArcAttrsToolbar::onOpenArrowDlg(bool) {
  pagebinding::runArrowSizeDialog(hub_);
}
