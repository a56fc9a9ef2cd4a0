#include "attributes/uiHelper.h"

#include <QComboBox>
#include <QIcon>

void addLineStyleIcons(QComboBox *combo) {
  static const char *const names[6] = {"solid",   "dashed",    "dotted",
                                       "dashdot", "dash2dots", "dash3dots"};
  for (int i = 0; i < 6; ++i)
    combo->insertItem(
        i,
        QIcon(QStringLiteral(":/lineStyles/images/lineStyles/%1.png").arg(QLatin1String(names[i]))),
        QString());
}
