#include "attributes/ArcAttrsToolbar.h"

ArcAttrsToolbar::ArcAttrsToolbar(AttrsToolbarHandler *hub, QTMainFrm *, Qt::WindowFlags flags)
    : QWidget(nullptr, flags), hub_(hub) {
  setObjectName(QStringLiteral("ArcAttrsToolbar"));
}
