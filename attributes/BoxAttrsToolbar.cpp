#include "attributes/BoxAttrsToolbar.h"

BoxAttrsToolbar::BoxAttrsToolbar(AttrsToolbarHandler *hub, Qt::WindowFlags flags)
    : QWidget(nullptr, flags), hub_(hub) {
  setObjectName(QStringLiteral("BoxAttrsToolbar"));
}
