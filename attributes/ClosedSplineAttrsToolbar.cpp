#include "attributes/ClosedSplineAttrsToolbar.h"

#include "attributes/AttrsToolbarHandler.h"
#include "attributes/SplinePointsDlg.h"
#include "attributes/pageBinding.h"

#include <QKeyEvent>
#include <QPixmap>

ClosedSplineAttrsToolbar::ClosedSplineAttrsToolbar(AttrsToolbarHandler *hub, Qt::WindowFlags flags)
    : QWidget(nullptr, flags), hub_(hub) {
  ui.setupUi(this);
  using namespace pagebinding;
  bindLineRows(this, ui, hub);
  bindCapStyle(ui.capStyle, hub);
  bindCommentAndPen(ui, hub);
  connect(ui.openPointsDlg, &QPushButton::clicked, this,
          &ClosedSplineAttrsToolbar::onOpenPointsDlg);
}

ClosedSplineAttrsToolbar::~ClosedSplineAttrsToolbar() = default;

void ClosedSplineAttrsToolbar::onLineStyle(int index) {
  ui.lbStyleVal->setText(pagebinding::styleValLabel(index, ui.lbStyleVal->text()));
}

void ClosedSplineAttrsToolbar::onCommentTip(bool hasComment) {
  ui.openCommentDlg->setIcon(pagebinding::commentIcon(hasComment));
}

void ClosedSplineAttrsToolbar::onColorChanged(const QPixmap &newPixmap) {
  ui.selectPenColor->setIcon(QIcon(newPixmap));
}

void ClosedSplineAttrsToolbar::onOpenPointsDlg(bool) {
  pagebinding::runValueDialog<SplinePointsDlg>(hub_);
}

void ClosedSplineAttrsToolbar::keyPressEvent(QKeyEvent *event) {
  pagebinding::escapeDeselects(event, hub_);
  QWidget::keyPressEvent(event);
}
