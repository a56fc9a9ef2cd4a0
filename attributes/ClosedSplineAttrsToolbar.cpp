#include "attributes/ClosedSplineAttrsToolbar.h"

ClosedSplineAttrsToolbar::ClosedSplineAttrsToolbar(AttrsToolbarHandler *hub, QTMainFrm *,
                                                   Qt::WindowFlags flags)
    : QWidget(nullptr, flags), hub_(hub) {
  setObjectName(QStringLiteral("ClosedSplineAttrsToolbar"));
}
