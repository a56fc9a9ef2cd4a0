#include "attributes/PolylineAttrsToolbar.h"

PolylineAttrsToolbar::PolylineAttrsToolbar(AttrsToolbarHandler *hub, Qt::WindowFlags flags)
    : QWidget(nullptr, flags), hub_(hub) {
  setObjectName(QStringLiteral("PolylineAttrsToolbar"));
}
