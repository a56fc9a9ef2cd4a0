#include "preferences/AboutDlg.h"

#include "model/settings.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QVBoxLayout>

AboutDlg::AboutDlg(QWidget *parent, Qt::WindowFlags flags) : QDialog(parent, flags) {
  setWindowTitle(QStringLiteral("About Trazel"));
  auto *layout = new QVBoxLayout(this);
  layout->addWidget(
      new QLabel(QStringLiteral("Trazel %1").arg(getTrazelVersionString(true)), this));
  auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok, this);
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  layout->addWidget(buttons);
}
