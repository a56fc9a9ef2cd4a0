/*
 * Links the arrowhead combo with the hub both ways, so that a choice made here and one announced
 * by the hub end up the same, and opens the arrow size dialog from its button.
 */
#include "attributes/ArrowAttrsToolbar.h"

#include "attributes/AttrsToolbarHandler.h"
#include "attributes/pageBinding.h"

ArrowAttrsToolbar::ArrowAttrsToolbar(AttrsToolbarHandler *hub, Qt::WindowFlags flags)
    : QWidget(nullptr, flags), hub_(hub) {
  setObjectName(QStringLiteral("ArrowAttrsToolbar"));
  ui.setupUi(this);
  // With no empty row the 29 heads take rows 0 to 28, which is the range onArrowType accepts.
  addBackArrowTypes(ui.arrowType, false);
  connect(ui.arrowType, &QComboBox::currentIndexChanged, hub, &AttrsToolbarHandler::onArrowType);
  connect(hub, &AttrsToolbarHandler::arrowTypeChanged, ui.arrowType, &QComboBox::setCurrentIndex);
  connect(ui.openArrowAttrs, &QPushButton::clicked, this, &ArrowAttrsToolbar::onOpenArrowDlg);
}

void ArrowAttrsToolbar::onOpenArrowDlg(bool) {
  pagebinding::runArrowSizeDialog(hub_);
}
