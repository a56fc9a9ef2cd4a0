#include "attributes/PolygonAttrsToolbar.h"

PolygonAttrsToolbar::PolygonAttrsToolbar(AttrsToolbarHandler *hub, Qt::WindowFlags flags)
    : QWidget(nullptr, flags), hub_(hub) {
  setObjectName(QStringLiteral("PolygonAttrsToolbar"));
}
