/*
 * Connects two spin boxes straight to hub slots once setupUi has run, so the values they start
 * with are not sent, only later changes.
 */
#include "attributes/RotateAttrsToolbar.h"

#include "attributes/AttrsToolbarHandler.h"

#include <QSpinBox>

RotateAttrsToolbar::RotateAttrsToolbar(AttrsToolbarHandler *hub, Qt::WindowFlags flags)
    : QWidget(nullptr, flags) {
  ui.setupUi(this);
  connect(ui.rotnAngle, &QSpinBox::valueChanged, hub, &AttrsToolbarHandler::onRotnAngle);
  connect(ui.numCopies, &QSpinBox::valueChanged, hub, &AttrsToolbarHandler::onNumCopies);
}

RotateAttrsToolbar::~RotateAttrsToolbar() = default;
