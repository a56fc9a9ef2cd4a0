#include "attributes/PicAttrsToolbar.h"

PicAttrsToolbar::PicAttrsToolbar(AttrsToolbarHandler *hub, Qt::WindowFlags flags)
    : QWidget(nullptr, flags), hub_(hub) {
  setObjectName(QStringLiteral("PicAttrsToolbar"));
}
