#include "attributes/RegpolyAttrsToolbar.h"

RegpolyAttrsToolbar::RegpolyAttrsToolbar(AttrsToolbarHandler *hub, Qt::WindowFlags flags)
    : QWidget(nullptr, flags), hub_(hub) {
  setObjectName(QStringLiteral("RegpolyAttrsToolbar"));
}
