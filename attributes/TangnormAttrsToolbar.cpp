/*
 * Shows a length field labelled with a unit and passes each changed length to the hub as the
 * number shown.
 */
#include "attributes/TangnormAttrsToolbar.h"

#include "attributes/AttrsToolbarHandler.h"
#include "model/FigContext.h"

#include <QDoubleSpinBox>

TangnormAttrsToolbar::TangnormAttrsToolbar(AttrsToolbarHandler *hub, Qt::WindowFlags flags)
    : QWidget(nullptr, flags) {
  ui.setupUi(this);
  const CFigContext *ctx = hub->activeDocument();
  // Without a document the condition is false and the label reads cm; only a document with metric
  // off gives index 1.
  onUnit(ctx && !ctx->metric ? 1 : 0);
  connect(ui.tangnormLength, &QDoubleSpinBox::valueChanged, hub,
          &AttrsToolbarHandler::onTangormLength);
}

TangnormAttrsToolbar::~TangnormAttrsToolbar() = default;

void TangnormAttrsToolbar::onUnit(int index) {
  ui.lbLength->setText(
      tr("Length (%1)").arg(index != 0 ? QStringLiteral("in") : QStringLiteral("cm")));
}
