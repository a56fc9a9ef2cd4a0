#pragma once
// Small pieces the format option pages share.

#include <QString>
#include <QWidget>

#include <initializer_list>

// A real option value as fig2dev reads it: like C's "%g" in the C locale
// (six significant digits, no trailing zeros, a point).
inline QString optionNumber(double value) {
  return QString::number(value, 'g', 6);
}

// Switches off general widgets whose options a format's driver does not
// take; the base leaves a disabled widget's option out of the parameters.
inline void disableWidgets(std::initializer_list<QWidget *> widgets) {
  for (QWidget *widget : widgets)
    widget->setEnabled(false);
}
