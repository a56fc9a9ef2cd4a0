#include "attributes/TextAttrsToolbar.h"

TextAttrsToolbar::TextAttrsToolbar(AttrsToolbarHandler *hub, QTMainFrm *, Qt::WindowFlags flags)
    : QWidget(nullptr, flags), hub_(hub) {
  setObjectName(QStringLiteral("TextAttrsToolbar"));
}
