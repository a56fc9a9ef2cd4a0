#include "attributes/EllipseAttrsToolbar.h"

EllipseAttrsToolbar::EllipseAttrsToolbar(AttrsToolbarHandler *hub, Qt::WindowFlags flags)
    : QWidget(nullptr, flags), hub_(hub) {
  setObjectName(QStringLiteral("EllipseAttrsToolbar"));
}
