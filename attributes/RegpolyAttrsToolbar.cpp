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
  bindDepth(ui.depth, hub);
  bindLineWidth(ui.lineWidth, hub);
  bindLineStyle(ui.lineStyle, hub);
  connect(hub, &AttrsToolbarHandler::lineStyleChanged, this, &RegpolyAttrsToolbar::onLineStyle);
  bindStyleVal(ui.styleVal, hub);
  bindCapStyle(ui.capStyle, hub);
  bindJoinStyle(ui.joinStyle, hub);
  connect(ui.numSides, &QSpinBox::valueChanged, hub, &AttrsToolbarHandler::onNumSides);
  connect(hub, &AttrsToolbarHandler::numSidesChanged, ui.numSides, &QSpinBox::setValue);
  connect(ui.openCommentDlg, &QPushButton::clicked, hub,
          &AttrsToolbarHandler::openCommentDlgClicked);
  connect(ui.selectPenColor, &QPushButton::clicked, hub, &AttrsToolbarHandler::openColorDlgClicked);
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
