#include "attributes/OpenSplineAttrsToolbar.h"

OpenSplineAttrsToolbar::OpenSplineAttrsToolbar(AttrsToolbarHandler *hub, Qt::WindowFlags flags)
    : QWidget(nullptr, flags), hub_(hub) {
  setObjectName(QStringLiteral("OpenSplineAttrsToolbar"));
}
