#include "attributes/RegpolyAttrsToolbar.h"

RegpolyAttrsToolbar::RegpolyAttrsToolbar(AttrsToolbarHandler *hub, QTMainFrm *,
                                         Qt::WindowFlags flags)
    : QWidget(nullptr, flags), hub_(hub) {
  setObjectName(QStringLiteral("RegpolyAttrsToolbar"));
}
