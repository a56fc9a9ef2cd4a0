#include "attributes/UpdateAttrsToolbar.h"

UpdateAttrsToolbar::UpdateAttrsToolbar(QTMainFrm *, Qt::WindowFlags flags)
    : QWidget(nullptr, flags) {
  setObjectName(QStringLiteral("UpdateAttrsToolbar"));
}
