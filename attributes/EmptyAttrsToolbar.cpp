#include "attributes/EmptyAttrsToolbar.h"

EmptyAttrsToolbar::EmptyAttrsToolbar(QTMainFrm *, Qt::WindowFlags flags) : QWidget(nullptr, flags) {
  setObjectName(QStringLiteral("EmptyAttrsToolbar"));
}
