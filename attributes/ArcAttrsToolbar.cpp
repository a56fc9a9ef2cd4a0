#include "attributes/ArcAttrsToolbar.h"

ArcAttrsToolbar::ArcAttrsToolbar(AttrsToolbarHandler *hub, Qt::WindowFlags flags)
    : QWidget(nullptr, flags), hub_(hub) {
  setObjectName(QStringLiteral("ArcAttrsToolbar"));
}
