#include "attributes/RotateAttrsToolbar.h"

#include "attributes/AttrsToolbarHandler.h"
#include "ui_RotateAttrsForm.h"

#include <QSpinBox>

RotateAttrsToolbar::RotateAttrsToolbar(AttrsToolbarHandler *hub, Qt::WindowFlags flags)
    : QWidget(nullptr, flags), ui(std::make_unique<Ui::RotateAttrsForm>()) {
  setObjectName(QStringLiteral("RotateAttrsToolbar"));
  ui->setupUi(this);
  connect(ui->rotnAngle, &QSpinBox::valueChanged, hub, &AttrsToolbarHandler::onRotnAngle);
  connect(ui->numCopies, &QSpinBox::valueChanged, hub, &AttrsToolbarHandler::onNumCopies);
}

RotateAttrsToolbar::~RotateAttrsToolbar() = default;
