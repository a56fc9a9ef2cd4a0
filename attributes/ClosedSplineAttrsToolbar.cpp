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
  bindDepth(ui.depth, hub);
  bindLineWidth(ui.lineWidth, hub);
  bindLineStyle(ui.lineStyle, hub);
  connect(hub, &AttrsToolbarHandler::lineStyleChanged, this,
          &ClosedSplineAttrsToolbar::onLineStyle);
  bindStyleVal(ui.styleVal, hub);
  bindCapStyle(ui.capStyle, hub);
  connect(ui.openCommentDlg, &QPushButton::clicked, hub,
          &AttrsToolbarHandler::openCommentDlgClicked);
  connect(ui.selectPenColor, &QPushButton::clicked, hub, &AttrsToolbarHandler::openColorDlgClicked);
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
