#include "attributes/RotateAttrsToolbar.h"

RotateAttrsToolbar::RotateAttrsToolbar(AttrsToolbarHandler *hub, QTMainFrm *, Qt::WindowFlags flags)
    : QWidget(nullptr, flags), hub_(hub) {
  setObjectName(QStringLiteral("RotateAttrsToolbar"));
}
