#pragma once
// Attribute page without a hub.

#include <QWidget>

class QTMainFrm;

class EmptyAttrsToolbar : public QWidget {
  Q_OBJECT
public:
  explicit EmptyAttrsToolbar(QTMainFrm *mainFrame, Qt::WindowFlags flags = Qt::WindowFlags());
};
