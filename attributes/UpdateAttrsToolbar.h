#pragma once
// Attribute page without a hub.

#include <QWidget>

class QTMainFrm;

class UpdateAttrsToolbar : public QWidget {
  Q_OBJECT
public:
  explicit UpdateAttrsToolbar(QTMainFrm *mainFrame, Qt::WindowFlags flags = Qt::WindowFlags());
};
