#include "attributes/uiHelper.h"

#include <QComboBox>
#include <QDialog>
#include <QIcon>
#include <QPushButton>

void addLineStyleIcons(QComboBox *combo) {
  static const char *const names[6] = {"solid",   "dashed",    "dotted",
                                       "dashdot", "dash2dots", "dash3dots"};
  for (int i = 0; i < 6; ++i)
    combo->insertItem(
        i,
        QIcon(QStringLiteral(":/lineStyles/images/lineStyles/%1.png").arg(QLatin1String(names[i]))),
        QString());
}

void keepEnterInFields(QDialog *dialog) {
  // An auto-default button becomes the dialog's default when it is shown,
  // and Enter in a spin box or line edit, which the field passes on, would
  // press it.
  for (QPushButton *button : dialog->findChildren<QPushButton *>()) {
    button->setAutoDefault(false);
    button->setDefault(false);
  }
}
