#include "attributes/EmptyAttrsToolbar.h"

#include <QCoreApplication>
#include <QLocale>
#include <QMetaObject>

EmptyAttrsToolbar::EmptyAttrsToolbar(Qt::WindowFlags flags) : QWidget(nullptr, flags) {
  // Laid out like the pages built from forms, so the stack keeps its width
  // whichever page shows.
  if (objectName().isEmpty())
    setObjectName(QStringLiteral("EmptyAttrsForm"));
  resize(78, 318);
  setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);
  setMinimumSize(QSize(38, 0));
  setMaximumSize(QSize(78, 16777215));
  setLocale(QLocale(QLocale::English, QLocale::UnitedStates));
  setWindowTitle(QCoreApplication::translate("EmptyAttrsForm", "Form"));
  QMetaObject::connectSlotsByName(this);
}

EmptyAttrsToolbar::~EmptyAttrsToolbar() = default;
