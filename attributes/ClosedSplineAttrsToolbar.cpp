#include "attributes/ClosedSplineAttrsToolbar.h"

ClosedSplineAttrsToolbar::ClosedSplineAttrsToolbar(AttrsToolbarHandler *hub, Qt::WindowFlags flags)
    : QWidget(nullptr, flags), hub_(hub) {
  setObjectName(QStringLiteral("ClosedSplineAttrsToolbar"));
}
