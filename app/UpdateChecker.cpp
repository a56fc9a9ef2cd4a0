#include "app/UpdateChecker.h"

#include <QWidget>

UpdateChecker::UpdateChecker(QWidget *parent) : QObject(parent) {}

void UpdateChecker::checkForUpdate() {}
