/*
 * Sends the comment button's click straight to the hub; the two null indicators stand for the pen
 * colour and line style value this page does not show.
 */
#include "attributes/CompoundAttrsToolbar.h"

#include "attributes/AttrsToolbarHandler.h"
#include "attributes/pageBinding.h"

CompoundAttrsToolbar::CompoundAttrsToolbar(AttrsToolbarHandler *hub, Qt::WindowFlags flags)
    : ObjectAttrPage(hub, flags) {
  ui.setupUi(this);
  setIndicators(ui.openCommentDlg, nullptr, nullptr);
  connect(ui.openCommentDlg, &QPushButton::clicked, hub,
          &AttrsToolbarHandler::openCommentDlgClicked);
}

CompoundAttrsToolbar::~CompoundAttrsToolbar() = default;
