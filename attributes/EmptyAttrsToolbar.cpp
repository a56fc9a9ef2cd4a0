#include "attributes/EmptyAttrsToolbar.h"

EmptyAttrsToolbar::EmptyAttrsToolbar(Qt::WindowFlags flags) : QWidget(nullptr, flags) {
  setObjectName(QStringLiteral("EmptyAttrsToolbar"));
}
