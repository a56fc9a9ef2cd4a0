#include "attributes/BoxAttrsToolbar.h"

#include "attributes/AttrsToolbarHandler.h"
#include "attributes/BoxValuesDlg.h"
#include "attributes/pageBinding.h"

#include <QKeyEvent>

BoxAttrsToolbar::BoxAttrsToolbar(AttrsToolbarHandler *hub, Qt::WindowFlags flags)
    : QWidget(nullptr, flags), hub_(hub) {
  ui.setupUi(this);
  using namespace pagebinding;
  bindLineRows(this, ui, hub);
  bindCapStyle(ui.capStyle, hub);
  bindJoinStyle(ui.joinStyle, hub);
  ui.boxType->insertItem(0, QStringLiteral("Normal"));
  ui.boxType->insertItem(1, QStringLiteral("Round"));
  connect(ui.boxType, &QComboBox::currentIndexChanged, hub, &AttrsToolbarHandler::onBoxType);
  connect(hub, &AttrsToolbarHandler::boxTypeChanged, ui.boxType, &QComboBox::setCurrentIndex);
  connect(ui.boxCornerRadius, &QSpinBox::valueChanged, hub,
          &AttrsToolbarHandler::onBoxCornerRadius);
  connect(hub, &AttrsToolbarHandler::boxCornerRadiusChanged, ui.boxCornerRadius,
          &QSpinBox::setValue);
  bindCommentAndPen(ui, hub);
  connect(ui.openPointsDlg, &QPushButton::clicked, this, &BoxAttrsToolbar::onOpenPointsDlg);
}

BoxAttrsToolbar::~BoxAttrsToolbar() = default;

void BoxAttrsToolbar::onLineStyle(int index) {
  ui.lbStyleVal->setText(pagebinding::styleValLabel(index, ui.lbStyleVal->text()));
}

void BoxAttrsToolbar::onColorChanged(const QPixmap &newPixmap) {
  ui.selectPenColor->setIcon(QIcon(newPixmap));
}

void BoxAttrsToolbar::onCommentTip(bool hasComment) {
  ui.openCommentDlg->setIcon(pagebinding::commentIcon(hasComment));
}

void BoxAttrsToolbar::onOpenPointsDlg(bool) {
  pagebinding::runValueDialog<BoxValuesDlg>(hub_);
}

void BoxAttrsToolbar::keyPressEvent(QKeyEvent *event) {
  pagebinding::escapeDeselects(event, hub_);
  QWidget::keyPressEvent(event);
}
