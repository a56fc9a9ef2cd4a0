#include "preferences/colorQuestion.h"

#include <QColorDialog>

ColorQuestion colorQuestion = nullptr;

QColor askColour(const QColor &initial) {
  if (colorQuestion)
    return colorQuestion(initial);
  return QColorDialog::getColor(initial, nullptr, QString());
}
