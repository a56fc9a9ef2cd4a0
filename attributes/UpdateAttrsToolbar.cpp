#include "attributes/UpdateAttrsToolbar.h"

UpdateAttrsToolbar::UpdateAttrsToolbar(Qt::WindowFlags flags) : QWidget(nullptr, flags) {
  setObjectName(QStringLiteral("UpdateAttrsToolbar"));
}
