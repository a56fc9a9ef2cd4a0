#include "attributes/ArrowAttrsToolbar.h"

ArrowAttrsToolbar::ArrowAttrsToolbar(AttrsToolbarHandler *hub, Qt::WindowFlags flags)
    : QWidget(nullptr, flags), hub_(hub) {
  setObjectName(QStringLiteral("ArrowAttrsToolbar"));
}
