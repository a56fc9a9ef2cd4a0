#pragma once
// The release check; the request and its answer come with the update check.

#include <QObject>

class UpdateChecker : public QObject {
  Q_OBJECT
public:
  explicit UpdateChecker(QWidget *parent);

public slots:
  void checkForUpdate();
};
