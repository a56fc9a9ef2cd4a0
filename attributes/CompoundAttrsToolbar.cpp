#include "attributes/CompoundAttrsToolbar.h"

CompoundAttrsToolbar::CompoundAttrsToolbar(AttrsToolbarHandler *hub, Qt::WindowFlags flags)
    : QWidget(nullptr, flags), hub_(hub) {
  setObjectName(QStringLiteral("CompoundAttrsToolbar"));
}
