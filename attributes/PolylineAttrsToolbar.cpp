#include "attributes/PolylineAttrsToolbar.h"

PolylineAttrsToolbar::PolylineAttrsToolbar(AttrsToolbarHandler *hub, QTMainFrm *,
                                           Qt::WindowFlags flags)
    : QWidget(nullptr, flags), hub_(hub) {
  setObjectName(QStringLiteral("PolylineAttrsToolbar"));
}
