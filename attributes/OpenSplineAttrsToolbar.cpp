#include "attributes/OpenSplineAttrsToolbar.h"

#include "attributes/AttrsToolbarHandler.h"
#include "attributes/SplinePointsDlg.h"
#include "attributes/pageBinding.h"

#include <QKeyEvent>
#include <QPixmap>

OpenSplineAttrsToolbar::OpenSplineAttrsToolbar(AttrsToolbarHandler *hub, Qt::WindowFlags flags)
    : QWidget(nullptr, flags), hub_(hub) {
  ui.setupUi(this);
  using namespace pagebinding;
  bindLineRows(this, ui, hub);
  bindCapStyle(ui.capStyle, hub);
  bindArrows(ui.backArrow, ui.forwArrow, hub);
  bindCommentAndPen(ui, hub);
  connect(ui.openPointsDlg, &QPushButton::clicked, this, &OpenSplineAttrsToolbar::onOpenPointsDlg);
  connect(ui.openArrowAttrs, &QPushButton::clicked, this, &OpenSplineAttrsToolbar::onOpenArrowDlg);
}

OpenSplineAttrsToolbar::~OpenSplineAttrsToolbar() = default;

void OpenSplineAttrsToolbar::onLineStyle(int index) {
  ui.lbStyleVal->setText(pagebinding::styleValLabel(index, ui.lbStyleVal->text()));
}

void OpenSplineAttrsToolbar::onCommentTip(bool hasComment) {
  ui.openCommentDlg->setIcon(pagebinding::commentIcon(hasComment));
}

void OpenSplineAttrsToolbar::onColorChanged(const QPixmap &newPixmap) {
  ui.selectPenColor->setIcon(QIcon(newPixmap));
}

void OpenSplineAttrsToolbar::onOpenPointsDlg(bool) {
  pagebinding::runValueDialog<SplinePointsDlg>(hub_);
}

void OpenSplineAttrsToolbar::onOpenArrowDlg(bool) {
  pagebinding::runArrowSizeDialog(hub_);
}

void OpenSplineAttrsToolbar::keyPressEvent(QKeyEvent *event) {
  pagebinding::escapeDeselects(event, hub_);
  QWidget::keyPressEvent(event);
}
