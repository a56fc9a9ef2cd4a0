#include "attributes/PolylineAttrsToolbar.h"

#include "attributes/AttrsToolbarHandler.h"
#include "attributes/PointsDlg.h"
#include "attributes/pageBinding.h"

#include <QKeyEvent>

PolylineAttrsToolbar::PolylineAttrsToolbar(AttrsToolbarHandler *hub, Qt::WindowFlags flags)
    : QWidget(nullptr, flags), hub_(hub) {
  ui.setupUi(this);
  using namespace pagebinding;
  bindLineRows(this, ui, hub);
  bindCapStyle(ui.capStyle, hub);
  bindJoinStyle(ui.joinStyle, hub);
  bindArrows(ui.backArrow, ui.forwArrow, hub);
  bindCommentAndPen(ui, hub);
  connect(ui.openPointsDlg, &QPushButton::clicked, this, &PolylineAttrsToolbar::onOpenPointsDlg);
  connect(ui.openArrowAttrs, &QPushButton::clicked, this, &PolylineAttrsToolbar::onOpenArrowDlg);
}

PolylineAttrsToolbar::~PolylineAttrsToolbar() = default;

void PolylineAttrsToolbar::onLineStyle(int index) {
  ui.lbStyleVal->setText(pagebinding::styleValLabel(index, ui.lbStyleVal->text()));
}

void PolylineAttrsToolbar::onColorChanged(const QPixmap &newPixmap) {
  ui.selectPenColor->setIcon(QIcon(newPixmap));
}

void PolylineAttrsToolbar::onCommentTip(bool hasComment) {
  ui.openCommentDlg->setIcon(pagebinding::commentIcon(hasComment));
}

void PolylineAttrsToolbar::onOpenPointsDlg(bool) {
  pagebinding::runValueDialog<PointsDlg>(hub_);
}

void PolylineAttrsToolbar::onOpenArrowDlg(bool) {
  pagebinding::runArrowSizeDialog(hub_);
}

void PolylineAttrsToolbar::keyPressEvent(QKeyEvent *event) {
  pagebinding::escapeDeselects(event, hub_);
  QWidget::keyPressEvent(event);
}
