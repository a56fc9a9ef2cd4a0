#include "attributes/TangnormAttrsToolbar.h"

TangnormAttrsToolbar::TangnormAttrsToolbar(AttrsToolbarHandler *hub, Qt::WindowFlags flags)
    : QWidget(nullptr, flags), hub_(hub) {
  setObjectName(QStringLiteral("TangnormAttrsToolbar"));
}

void TangnormAttrsToolbar::onUnit(int unit) {
  unitText_ = unit != 0 ? QStringLiteral("in") : QStringLiteral("cm");
}
