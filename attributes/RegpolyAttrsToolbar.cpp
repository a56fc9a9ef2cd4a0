#include "attributes/RegpolyAttrsToolbar.h"

#include "attributes/AttrsToolbarHandler.h"
#include "attributes/pageBinding.h"

#include <QKeyEvent>
#include <QPixmap>
#include <QSpinBox>

RegpolyAttrsToolbar::RegpolyAttrsToolbar(AttrsToolbarHandler *hub, Qt::WindowFlags flags)
    : QWidget(nullptr, flags), hub_(hub) {
  ui.setupUi(this);
  using namespace pagebinding;
  bindLineRows(this, ui, hub);
  bindCapStyle(ui.capStyle, hub);
  bindJoinStyle(ui.joinStyle, hub);
  connect(ui.numSides, &QSpinBox::valueChanged, hub, &AttrsToolbarHandler::onNumSides);
  connect(hub, &AttrsToolbarHandler::numSidesChanged, ui.numSides, &QSpinBox::setValue);
  bindCommentAndPen(ui, hub);
}

RegpolyAttrsToolbar::~RegpolyAttrsToolbar() = default;

void RegpolyAttrsToolbar::onLineStyle(int index) {
  ui.lbStyleVal->setText(pagebinding::styleValLabel(index, ui.lbStyleVal->text()));
}

void RegpolyAttrsToolbar::onCommentTip(bool hasComment) {
  ui.openCommentDlg->setIcon(pagebinding::commentIcon(hasComment));
}

void RegpolyAttrsToolbar::onColorChanged(const QPixmap &newPixmap) {
  ui.selectPenColor->setIcon(QIcon(newPixmap));
}

void RegpolyAttrsToolbar::keyPressEvent(QKeyEvent *event) {
  pagebinding::escapeDeselects(event, hub_);
  QWidget::keyPressEvent(event);
}
