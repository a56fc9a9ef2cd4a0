#include "attributes/TextAttrsToolbar.h"

TextAttrsToolbar::TextAttrsToolbar(AttrsToolbarHandler *hub, Qt::WindowFlags flags)
    : QWidget(nullptr, flags), hub_(hub) {
  setObjectName(QStringLiteral("TextAttrsToolbar"));
}
