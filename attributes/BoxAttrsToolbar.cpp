#include "attributes/BoxAttrsToolbar.h"

BoxAttrsToolbar::BoxAttrsToolbar(AttrsToolbarHandler *hub, QTMainFrm *, Qt::WindowFlags flags)
    : QWidget(nullptr, flags), hub_(hub) {
  setObjectName(QStringLiteral("BoxAttrsToolbar"));
}
