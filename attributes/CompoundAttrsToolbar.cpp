#include "attributes/CompoundAttrsToolbar.h"

#include "attributes/AttrsToolbarHandler.h"
#include "attributes/pageBinding.h"

#include <QKeyEvent>

CompoundAttrsToolbar::CompoundAttrsToolbar(AttrsToolbarHandler *hub, Qt::WindowFlags flags)
    : QWidget(nullptr, flags), hub_(hub) {
  ui.setupUi(this);
  connect(ui.openCommentDlg, &QPushButton::clicked, hub,
          &AttrsToolbarHandler::openCommentDlgClicked);
}

CompoundAttrsToolbar::~CompoundAttrsToolbar() = default;

void CompoundAttrsToolbar::onCommentTip(bool hasComment) {
  ui.openCommentDlg->setIcon(pagebinding::commentIcon(hasComment));
}

void CompoundAttrsToolbar::keyPressEvent(QKeyEvent *event) {
  pagebinding::escapeDeselects(event, hub_);
  QWidget::keyPressEvent(event);
}
