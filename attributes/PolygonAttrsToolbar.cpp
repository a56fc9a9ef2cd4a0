#include "attributes/PolygonAttrsToolbar.h"

#include "attributes/AttrsToolbarHandler.h"
#include "attributes/PointsDlg.h"
#include "attributes/pageBinding.h"

#include <QKeyEvent>

PolygonAttrsToolbar::PolygonAttrsToolbar(AttrsToolbarHandler *hub, Qt::WindowFlags flags)
    : QWidget(nullptr, flags), hub_(hub) {
  ui.setupUi(this);
  using namespace pagebinding;
  bindLineRows(this, ui, hub);
  bindCapStyle(ui.capStyle, hub);
  bindJoinStyle(ui.joinStyle, hub);
  bindCommentAndPen(ui, hub);
  connect(ui.openPointsDlg, &QPushButton::clicked, this, &PolygonAttrsToolbar::onOpenPointsDlg);
}

PolygonAttrsToolbar::~PolygonAttrsToolbar() = default;

void PolygonAttrsToolbar::onLineStyle(int index) {
  ui.lbStyleVal->setText(pagebinding::styleValLabel(index, ui.lbStyleVal->text()));
}

void PolygonAttrsToolbar::onColorChanged(const QPixmap &newPixmap) {
  ui.selectPenColor->setIcon(QIcon(newPixmap));
}

void PolygonAttrsToolbar::onCommentTip(bool hasComment) {
  ui.openCommentDlg->setIcon(pagebinding::commentIcon(hasComment));
}

void PolygonAttrsToolbar::onOpenPointsDlg(bool) {
  pagebinding::runValueDialog<PointsDlg>(hub_);
}

void PolygonAttrsToolbar::keyPressEvent(QKeyEvent *event) {
  pagebinding::escapeDeselects(event, hub_);
  QWidget::keyPressEvent(event);
}
