#include "attributes/RotateAttrsToolbar.h"

RotateAttrsToolbar::RotateAttrsToolbar(AttrsToolbarHandler *hub, Qt::WindowFlags flags)
    : QWidget(nullptr, flags), hub_(hub) {
  setObjectName(QStringLiteral("RotateAttrsToolbar"));
}
