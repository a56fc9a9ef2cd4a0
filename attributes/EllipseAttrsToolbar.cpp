#include "attributes/EllipseAttrsToolbar.h"

#include "attributes/AttrsToolbarHandler.h"
#include "attributes/EllipseValuesDlg.h"
#include "attributes/pageBinding.h"

#include <QKeyEvent>
#include <QPixmap>
#include <QSpinBox>

EllipseAttrsToolbar::EllipseAttrsToolbar(AttrsToolbarHandler *hub, Qt::WindowFlags flags)
    : QWidget(nullptr, flags), hub_(hub) {
  ui.setupUi(this);
  using namespace pagebinding;
  bindLineRows(this, ui, hub);
  connect(ui.ellipseAngle, &QSpinBox::valueChanged, hub, &AttrsToolbarHandler::onEllipseAngle);
  connect(hub, &AttrsToolbarHandler::ellipseAngleChanged, ui.ellipseAngle, &QSpinBox::setValue);
  bindCommentAndPen(ui, hub);
  connect(ui.openPointsDlg, &QPushButton::clicked, this, &EllipseAttrsToolbar::onOpenPointsDlg);
}

EllipseAttrsToolbar::~EllipseAttrsToolbar() = default;

void EllipseAttrsToolbar::onLineStyle(int index) {
  ui.lbStyleVal->setText(pagebinding::styleValLabel(index, ui.lbStyleVal->text()));
}

void EllipseAttrsToolbar::onCommentTip(bool hasComment) {
  ui.openCommentDlg->setIcon(pagebinding::commentIcon(hasComment));
}

void EllipseAttrsToolbar::onColorChanged(const QPixmap &newPixmap) {
  ui.selectPenColor->setIcon(QIcon(newPixmap));
}

void EllipseAttrsToolbar::onOpenPointsDlg(bool) {
  pagebinding::runValueDialog<EllipseValuesDlg>(hub_);
}

void EllipseAttrsToolbar::keyPressEvent(QKeyEvent *event) {
  pagebinding::escapeDeselects(event, hub_);
  QWidget::keyPressEvent(event);
}
