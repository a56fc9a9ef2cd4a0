#include "attributes/AttrsToolbarHandler.h"

#include "app/QTMainFrm.h"
#include "preferences/FigColorDlg.h"

AttrsToolbarHandler::AttrsToolbarHandler(QTMainFrm *mainFrame) : mainFrame_(mainFrame) {}

void AttrsToolbarHandler::updateToolbars() {
  ++updateCount_;
  emit colorsChanged();
}

void AttrsToolbarHandler::openColorDlgClicked(bool) {
  if (!mainFrame_ || !mainFrame_->colorDlg)
    return;
  mainFrame_->colorDlg->show();
  mainFrame_->colorDlg->raise();
}
