#include "attributes/OpenSplineAttrsToolbar.h"

OpenSplineAttrsToolbar::OpenSplineAttrsToolbar(AttrsToolbarHandler *hub, QTMainFrm *,
                                               Qt::WindowFlags flags)
    : QWidget(nullptr, flags), hub_(hub) {
  setObjectName(QStringLiteral("OpenSplineAttrsToolbar"));
}
